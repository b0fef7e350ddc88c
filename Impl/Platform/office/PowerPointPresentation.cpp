#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "Platform/kernel/CodePages.h"
#include "Platform/kernel/Debug.h"
#include "Platform/office/OfficeConvert.h"
#include "Platform/office/PowerPoint.h"
#include "Platform/office/PowerPointSession.h"

namespace Platform {
namespace office {
namespace {

// Decks come as a zip package (the newer formats) or a compound file (the older one).
bool LooksLikeDeck(const std::wstring& path) {
  static const unsigned char kZip[] = {'P', 'K', 3, 4};
  static const unsigned char kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  unsigned char head[8] = {};
  FILE* file = fopen(WideToUtf8(path).c_str(), "rb");
  if (!file) return false;
  const size_t read = fread(head, 1, sizeof head, file);
  fclose(file);
  return (read >= sizeof kZip && memcmp(head, kZip, sizeof kZip) == 0) ||
         (read == sizeof kCompound && memcmp(head, kCompound, sizeof kCompound) == 0);
}

// Paths the caller gives relative to its own folder.
std::wstring Absolute(const std::wstring& path) {
  if (path.empty() || path[0] == L'/') return path;
  char* folder = getcwd(nullptr, 0);
  const std::wstring base = folder ? Utf8ToWide(folder) : std::wstring(L"/");
  free(folder);
  return base + (base.back() == L'/' ? L"" : L"/") + path;
}

HRESULT Refused(const wchar_t* what, const std::wstring& path) {
  OutputDebugStringW((std::wstring(what) + path + L"\n").c_str());
  return DISP_E_EXCEPTION;
}

class Presentation : public DispatchObject {
 public:
  Presentation(std::shared_ptr<PowerPointSession> session, std::wstring copy)
      : session_(std::move(session)), copy_(std::move(copy)) {}
  ~Presentation() override { Drop(); }

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT*) override {
    if (session_->quit) return RPC_E_DISCONNECTED;
    if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (id == kPresentationClose) {
      if (!arguments.empty()) return DISP_E_BADPARAMCOUNT;
      Drop();
      return S_OK;
    }
    if (id != kPresentationSaveAs) return DISP_E_MEMBERNOTFOUND;
    if (arguments.empty() || arguments.size() > 3) return DISP_E_BADPARAMCOUNT;
    std::wstring target;
    LONG format = kSaveAsPresentation, embedFonts = 0;
    if (!ArgumentText(arguments[0], &target) || (arguments.size() > 1 && !ArgumentNumber(arguments[1], &format)) ||
        (arguments.size() > 2 && !ArgumentNumber(arguments[2], &embedFonts))) {
      return DISP_E_TYPEMISMATCH;
    }
    if (format != kSaveAsPresentation) return Refused(L"SaveAs: no such format for ", target);
    return SaveAs(Absolute(target));
  }

 private:
  HRESULT SaveAs(const std::wstring& target) {
    if (copy_.empty()) return Refused(L"SaveAs: the presentation is closed: ", target);
    if (target.empty() || target.back() == L'/') return Refused(L"SaveAs: not a file path: ", target);
    PrivateFolder work;
    const std::wstring written = ConvertWithOffice(copy_, L"ppt", work, session_.get());
    if (written.empty()) return Refused(L"SaveAs: the office wrote nothing for ", target);
    if (!PlaceCopy(written, target, true)) return Refused(L"SaveAs: cannot write ", target);
    return S_OK;
  }

  void Drop() {
    if (!copy_.empty()) unlink(WideToUtf8(copy_).c_str());
    copy_.clear();
  }

  std::shared_ptr<PowerPointSession> session_;
  std::wstring copy_;
};

class Presentations : public DispatchObject {
 public:
  explicit Presentations(std::shared_ptr<PowerPointSession> session) : session_(std::move(session)) {}

 protected:
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result) override {
    if (session_->quit) return RPC_E_DISCONNECTED;
    if (id != kPresentationsOpen || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (arguments.empty() || arguments.size() > 4) return DISP_E_BADPARAMCOUNT;
    std::wstring path;
    if (!ArgumentText(arguments[0], &path)) return DISP_E_TYPEMISMATCH;
    LONG flag = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
      if (!ArgumentNumber(arguments[i], &flag)) return DISP_E_TYPEMISMATCH;
    }
    if (!result) return E_POINTER;
    return Open(Absolute(path), result);
  }

 private:
  // Read-only or not, the deck is opened as an untitled copy: saving never writes the source.
  HRESULT Open(const std::wstring& path, VARIANT* result) {
    if (!HasContent(path) || !LooksLikeDeck(path)) return Refused(L"Open: not a deck: ", path);
    const std::wstring extension = PlainExtension(path);
    const std::wstring name = L"deck-" + std::to_wstring(++opened_) + (extension.empty() ? L"" : L"." + extension);
    const std::wstring copy = session_->decks.CopyIn(path, name);
    if (copy.empty()) return Refused(L"Open: cannot read ", path);
    result->vt = VT_DISPATCH;
    result->pdispVal = new Presentation(session_, copy);
    return S_OK;
  }

  std::shared_ptr<PowerPointSession> session_;
  int opened_ = 0;
};

}  // namespace

DispatchObject* CreatePresentations(std::shared_ptr<PowerPointSession> session) {
  return new Presentations(std::move(session));
}

}  // namespace office
}  // namespace Platform
