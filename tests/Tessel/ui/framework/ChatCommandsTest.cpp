// The chat control's picture and formula commands, on a control of its own window, with a
// loopback server standing in for the message web service.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../managers/FileTaskFixture.h"
#include "Common/Paths.h"
#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/ole/MathFormulaControl.h"
#include "Platform/user/CommonDialogs.h"
#include "Platform/user/SystemSettings.h"
#include "Platform/user/User.h"
#include "Tessel/ui/framework/MathEditor.h"
#include "Tessel/ui/framework/NVChatCtrl.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

using htmlayout::dom::element;

const char kService[] = "/Message.asmx";
const char kAddress[] = "http://pictures.example/p/7.jpg";

// A 2 x 2 picture in the Windows bitmap format.
std::string TinyBitmap() {
  std::string bmp(70, '\0');
  auto put = [&](size_t at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, 70, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, 16, 4);
  for (size_t p = 54; p < 70; ++p) bmp[p] = static_cast<char>(0x80);
  return bmp;
}

std::string Attribute(const std::wstring& xml, const char* name) {
  TiXmlDocument document;
  document.Parse(N(xml).c_str());
  const TiXmlElement* root = document.RootElement();
  const char* value = root ? root->Attribute(name) : nullptr;
  return value ? value : "<none>";
}

// The temporary copies of pictures made so far.
int TempCopies() {
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(N(GetTempFolder(nullptr)))) {
    if (entry.path().filename().string().rfind("wqpd", 0) == 0) ++copies;
  }
  return copies;
}

class RecordingOwner : public chat_event {
 public:
  void OnSendMessage(int, const wchar_t* messageXml) override { sent.push_back(messageXml); }
  std::vector<std::wstring> sent;
};

class ChatCommands : public FileTaskTest {
 protected:
  void SetUp() override {
    FileTaskTest::SetUp();
    SetConfig(L"url", L"quarne_api", W(http_.Url(kService)).c_str());
    TestHttp::Response answer;
    answer.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    answer.body = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                              "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                              "<SendImageResponse xmlns=\"http://tempuri.org/\"><SendImageResult>") +
                  kAddress + "</SendImageResult></SendImageResponse></soap:Body></soap:Envelope>";
    http_.SetRoute(kService, answer);
    Platform::SetModuleFolder(W(TestEnv::BinDir() + "/"));
    control_ = std::make_unique<NVChatCtrl>(NVChatCtrl::kChat, &owner_);
    RECT rect{0, 0, 400, 600};
    ASSERT_NE(control_->Create(nullptr, rect, nullptr, WS_POPUP), nullptr);
  }
  void TearDown() override {
    control_.reset();
    Platform::SetModuleFolder(L"");
    FileTaskTest::TearDown();
  }
  void Command(const wchar_t* id) {
    HtmlCommandRecord record{};
    record.window = control_->m_hWnd;
    record.code = HTMLCMD_COMMAND;
    wcsncpy(record.id, id, HTML_COMMAND_ID_LENGTH - 1);
    SendMessageW(control_->m_hWnd, WM_HTMLCOMMAND, HTMLCMD_COMMAND, reinterpret_cast<LPARAM>(&record));
  }
  element Root() const { return element::root_element(control_->m_hWnd); }

  RecordingOwner owner_;
  std::unique_ptr<NVChatCtrl> control_;
};

TEST_F(ChatCommands, TheImageCommandUploadsTheChosenPictureAndSendsItsAddress) {
  const std::string picture = Temp("chosen.bmp");
  TestEnv::WriteFile(picture, TinyBitmap());
  std::vector<Platform::FileDialogRequest> asked;
  Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest& request, std::wstring& chosen) {
    asked.push_back(request);
    chosen = W(picture);
    return true;
  });
  Command(L"CMD_IMAGE");
  ASSERT_TRUE(PumpUntil([&] { return !owner_.sent.empty(); }));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, L"GetOpenFileName");
  EXPECT_EQ(asked[0].owner, control_->m_hWnd);
  ASSERT_EQ(http_.Requests().size(), 1u);
  EXPECT_EQ(http_.Requests()[0].method, "POST");
  ASSERT_EQ(owner_.sent.size(), 1u);
  EXPECT_EQ(Attribute(owner_.sent[0], "url"), kAddress);
  // What is sent is a copy of the picture, so the user may change the file meanwhile.
  const std::string name = Attribute(owner_.sent[0], "name");
  EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
  EXPECT_EQ(Attribute(owner_.sent[0], "size"), std::to_string(TinyBitmap().size()));
  // The picture is shown in the conversation while it is on its way.
  EXPECT_TRUE(Root().find_first("[type='image']").is_valid());
}

TEST_F(ChatCommands, ACancelledChoiceOrAnEmptyPictureSendsNothing) {
  const std::string empty = Temp("empty.bmp");
  TestEnv::WriteFile(empty, "");
  int asked = 0;
  const int copies = TempCopies();
  for (bool choose : {false, true}) {
    Platform::ScopedFileDialogHook hook([&](const Platform::FileDialogRequest&, std::wstring& chosen) {
      ++asked;
      chosen = W(empty);
      return choose;
    });
    Command(L"CMD_IMAGE");
  }
  // The chosen empty picture comes back through the core's queue and is copied, then dropped.
  EXPECT_TRUE(PumpUntil([&] { return TempCopies() == copies + 1; }));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(owner_.sent.empty());
  EXPECT_TRUE(http_.Requests().empty());
}

// Runs `steps` from inside the formula dialog's modal loop once the dialog is open.
class InDialog {
 public:
  explicit InDialog(std::function<void(HWND dialog)> steps) : steps_(std::move(steps)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Proc;
    windowClass.lpszClassName = L"MathDialogActor";
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, L"MathDialogActor", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, this);
    PostMessageW(window_, WM_APP, 0, 0);
  }
  ~InDialog() { DestroyWindow(window_); }
  bool ran = false;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<InDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_APP && self) self->Act();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  void Act() {
    HWND dialog = FindWindowW(L"HTMLayoutDialog", nullptr);
    if (!dialog) {
      if (++tries_ < 200) PostMessageW(window_, WM_APP, 0, 0);
      return;
    }
    ran = true;
    steps_(dialog);
  }
  std::function<void(HWND)> steps_;
  HWND window_ = nullptr;
  int tries_ = 0;
};

// The editor of the platform's control: the window of the class it types into.
HWND FormulaEditor(HWND dialog) {
  HWND found = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM out) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (std::wstring(name) != L"TesselMathFormulaEdit") return TRUE;
        *reinterpret_cast<HWND*>(out) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void Press(HWND dialog, const char* id) {
  Platform::HtmlDriver::Click(element::root_element(dialog).find_first("#%s", id));
}

// A control of our own under the editor's class id: method 11 answers with the bytes it is given.
class ScriptedFormula final : public Platform::IMathFormula {
 public:
  explicit ScriptedFormula(std::vector<unsigned char> answer, HRESULT result)
      : answer_(std::move(answer)), result_(result) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, Platform::IID_IMathFormula) || IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, wchar_t**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT Clear() override { return E_NOTIMPL; }
  HRESULT GetText(BSTR*) override { return E_NOTIMPL; }
  HRESULT SetText(const wchar_t*) override { return E_NOTIMPL; }
  HRESULT GetTextLength(LONG*) override { return E_NOTIMPL; }
  HRESULT GetFormula(VARIANT* formula) override {
    if (FAILED(result_)) return result_;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(answer_.size()));
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    std::memcpy(data, answer_.data(), answer_.size());
    SafeArrayUnaccessData(array);
    formula->vt = VT_ARRAY | VT_UI1;
    formula->parray = array;
    return S_OK;
  }
  HRESULT LoadFormula(const wchar_t* markup) override {
    loaded = markup;
    return S_OK;
  }
  static std::wstring loaded;

 private:
  ~ScriptedFormula() = default;
  std::vector<unsigned char> answer_;
  HRESULT result_;
  ULONG references_ = 1;
};
std::wstring ScriptedFormula::loaded;

class MathEditor : public ChatCommands {
 protected:
  void TearDown() override {
    Platform::RegisterControlClass(Platform::CLSID_MathFormulaControl, &Platform::CreateMathFormulaControl);
    ChatCommands::TearDown();
  }
  // The formula an editor window reads from a scripted control.
  std::wstring ReadFrom(std::vector<unsigned char> answer, HRESULT result) {
    Platform::RegisterControlClass(Platform::CLSID_MathFormulaControl, [=] {
      return static_cast<IUnknown*>(new ScriptedFormula(answer, result));
    });
    CMathEditCtrl editor;
    editor.SetFormula(L"<m:math><mi>x</mi></m:math>");
    RECT rect{0, 0, 100, 50};
    EXPECT_TRUE(editor.Create(control_->m_hWnd, rect));
    EXPECT_TRUE(editor.HasControl());
    EXPECT_EQ(ScriptedFormula::loaded, L"<m:math><mi>x</mi></m:math>");
    return editor.GetFormula();
  }
  // Runs the formula command, typing `typed` into the editor and pressing `button`.
  void EditAndPress(const std::wstring& typed, const char* button) {
    InDialog actor([&](HWND dialog) {
      media = Platform::Html::EngineOf(dialog)->mediaType();
      HWND editor = FormulaEditor(dialog);
      EXPECT_TRUE(editor) << "the editor control is in place";
      for (wchar_t c : typed) SendMessageW(editor, WM_CHAR, c, 0);
      Press(dialog, button);
    });
    Command(L"CMD_MATH");
    EXPECT_TRUE(actor.ran);
  }
  static void SetHighContrast(bool on) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    contrast.dwFlags = on ? HCF_HIGHCONTRASTON : 0;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, contrast.cbSize, &contrast, 0);
  }
  std::wstring media;  // the formula dialog's, while it was open
};

TEST_F(MathEditor, TheFormulaComesBackFromItsReversedBytes) {
  // Count 2, the bytes 00 62 00 61, then a zero unit: reversed, "a" and "b".
  EXPECT_EQ(ReadFrom({2, 0, 0, 0, 0x00, 0x62, 0x00, 0x61, 0, 0}, S_OK), L"ab");
  EXPECT_EQ(ReadFrom({2, 0, 0, 0, 0x00, 0x62, 0x00, 0x61, 0, 0}, E_FAIL), L"");
  EXPECT_EQ(ReadFrom({9, 0, 0, 0, 0x00, 0x62}, S_OK), L"");  // shorter than it says
}

TEST_F(MathEditor, WithoutTheControlRegisteredTheEditorStaysEmpty) {
  Platform::RevokeControlClass(Platform::CLSID_MathFormulaControl);
  CMathEditCtrl editor;
  RECT rect{0, 0, 100, 50};
  ASSERT_TRUE(editor.Create(control_->m_hWnd, rect));
  EXPECT_FALSE(editor.HasControl());
  EXPECT_EQ(editor.GetFormula(), L"");
}

TEST_F(MathEditor, ACancelledFormulaSendsNothing) {
  SetHighContrast(true);
  EditAndPress(L"x+1", "CANCEL");
  SetHighContrast(false);
  PumpUntil([] { return true; });
  EXPECT_TRUE(owner_.sent.empty());
  EXPECT_EQ(media, L"contrast-screen");
}

TEST_F(MathEditor, TheTypedFormulaIsSentAndShownAsAMathBlock) {
  EditAndPress(L"x^2 + 10", "OK");
  EXPECT_EQ(media, L"screen");
  ASSERT_EQ(owner_.sent.size(), 1u);
  const std::wstring markup = L"<m:math><mrow><mi>x</mi><mo>^</mo><mn>2</mn><mo>+</mo><mn>10</mn></mrow></m:math>";
  TiXmlDocument body;
  body.Parse(N(owner_.sent[0]).c_str());
  ASSERT_TRUE(body.RootElement());
  EXPECT_STREQ(body.RootElement()->Value(), "text");
  EXPECT_EQ(W(body.RootElement()->GetText() ? body.RootElement()->GetText() : ""), markup);
  const element shown = Root().find_first("[type='math']");
  ASSERT_TRUE(shown.is_valid());
  EXPECT_EQ(shown.text(), markup);
}

}  // namespace
}  // namespace FileTasks
