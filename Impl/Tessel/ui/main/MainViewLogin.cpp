// The main page's optional login box: the login window's submission on the same fields, and one
// retry over the TCP relay when a login over UDP failed.
#include "Common/LanguageTable.h"
#include "Tessel/ui/main/LoginSubmit.h"
#include "Tessel/ui/main/MainView.h"
#include "Tessel/ui/main/PageImage.h"

using htmlayout::dom::element;

namespace {

std::wstring ValueText(const htmlayout::named_values& values, const wchar_t* name) {
  const auto it = values.find(name);
  return it == values.end() ? std::wstring() : it->second.to_string();
}

}  // namespace

int CMainView::OnLogin() {
  if (Tessel::Instance()->GetClientState() != Tessel::kOffline) return 0;
  element root = GetRootElement();
  if (!root.is_valid()) return 0;
  htmlayout::named_values values;
  htmlayout::get_values(root, values);
  if (values.empty()) return 0;
  LoginForm form;
  form.account = ValueText(values, L"CTRL_USEREMAIL");
  form.password = ValueText(values, L"CTRL_USERPWD");
  element select = root.find_first("select[name='SELECT_INS']");
  form.institution = select.is_valid() ? GetSelectValue(select) : std::wstring();
  form.autoPwd = ValueText(values, L"CB_AUTOPWD");
  form.autoLogin = ValueText(values, L"CB_AUTOLOGIN");
  const LoginSubmission submitted = Submit(form);
  if (!submitted.alertKey.empty()) {
    SetAlert(GetLanguageTable().GetText(submitted.alertKey));
    return 0;
  }
  account_ = form.account;
  password_ = form.password;
  institution_ = form.institution;
  loginName_ = submitted.loginName;
  domain_ = submitted.domain;
  fileServer_ = submitted.fileServer;
  ++attempts_;
  return submitted.result;
}

void CMainView::OnUiData_LoginFailed() {
  Tessel* core = Tessel::Instance();
  if (core->GetTransportKind() != 0) return;
  core->SetTransportKind(1);
  LoginCredential credential;
  credential.account = account_;
  credential.password = password_;
  core->Login(credential, std::wstring());
}

void CMainView::SetAlert(const std::wstring& text) {
  element alert = Find("alert");
  if (!alert.is_valid()) return;
  alert.set_text(text);
  alert.update();
}

int CMainView::OnEditValueChanged(HELEMENT target, BOOL handled) {
  element el(target);
  const std::wstring id = el.attribute("id");
  if (id == L"CTRL_USEREMAIL" || id == L"CTRL_USERPWD") {
    SetAlert(L" ");
    return 0;
  }
  if (id == L"TEXT_PERSONMSG") {
    // Only a committed change (Enter, or the focus leaving the box) stores the message.
    if (handled) EditPersonalMessage(el.get_value().to_string());
    return 0;
  }
  return CHTMLViewBase::OnEditValueChanged(target, handled);
}

int CMainView::OnSelectSelectionChanged(HELEMENT source, HELEMENT target) {
  element select = Find("SELECT_INS");
  if (!select.is_valid()) return CHTMLViewBase::OnSelectSelectionChanged(source, target);
  const std::wstring id = GetSelectValue(select);
  const wchar_t* logo = id.empty() ? nullptr : GetInstitutionList().GetLogo(id.c_str());
  element box = Find("CTRL_LOGO");
  if (!logo || !*logo || !box.is_valid() || !IsPageImageAddress(logo)) return 0;
  box.set_style_attribute("foreground-image", CssUrl(logo).c_str());
  box.update();
  return 0;
}
