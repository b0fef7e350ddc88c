#include "Tessel/ui/main/GroupInviteDlg.h"

#include "Common/LanguageTable.h"
#include "Common/LibResource.h"
#include "Common/LogHelper.h"
#include "Platform/user/User.h"
#include "Tessel/core/Tools.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/managers/CommonMgr.h"
#include "Tessel/ui/main/CfgGroup.h"
#include "Tessel/ui/framework/PeopleList.h"

namespace {

const wchar_t kMethod[] = L"CGroup_InviteDlg::OnInitDialog()";

// The program's template 2000, as its resource script gives it.
const Platform::DialogTemplate kTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    264,
    182,
    L"邀请",
    L"MS Shell Dlg",
    8,
    {
        {IDOK, L"Button", L"确定", 146, 161, 50, 14, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, L"Button", L"取消", 207, 161, 50, 14, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP},
        {CGroup_InviteDlg::kListItem, WC_LISTVIEWW, L"", 7, 32, 250, 114,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_ALIGNLEFT},
        {CGroup_InviteDlg::kTextItem, L"Static", L"IDT_INVITE_TEXT", 7, 12, 250, 17, WS_VISIBLE | WS_GROUP},
    }};

void RegisterTemplate() {
  static const bool registered = Platform::RegisterDialogTemplate(CGroup_InviteDlg::IDD, &kTemplate);
  (void)registered;
}

std::wstring Text(const wchar_t* key) { return GetLanguageTable().GetText(key); }

}  // namespace

CGroup_InviteDlg::CGroup_InviteDlg(const CCfgGroup& owner) : owner_(owner) {
  RegisterTemplate();
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
}

CGroup_InviteDlg::~CGroup_InviteDlg() {
  // The list view is the dialog's item: it goes with the dialog, not with this object.
  list_.Attach(nullptr);
  if (icon_) DestroyIcon(icon_);
}

BOOL CGroup_InviteDlg::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result,
                                            DWORD mapId) {
  if (mapId != 0) return FALSE;
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    result = TRUE;
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDOK) OnOK();
  else if (LOWORD(wParam) == IDCANCEL) EndDialog(IDCANCEL);
  else return FALSE;
  result = 0;
  return TRUE;
}

void CGroup_InviteDlg::OnInitDialog() {
  CenterWindow();
  list_.Attach(GetDlgItem(kListItem));
  if (CLibResource* package = GetLibResource()) icon_ = Platform::LoadIconResource(package->GetModule(), L"KIVOMSGR");
  if (icon_) SetIcon(icon_, TRUE);
  images_ = NVListCtrl::CreateStatusImages();
  if (images_) SendMessageW(list_.m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
  SetWindowTextW(GetDlgItem(kTextItem), Text(L"TEXT_GROUPINVITEDLG").c_str());
  SetWindowText(Text(L"CAPTION_INVITEGROUPMEMBER").c_str());
  PeopleList::SetUp(list_);
  FillFriends();
}

void CGroup_InviteDlg::FillFriends() {
  CLogHelper::Log(8, kMethod, L"begin reload members");
  const std::map<int, DB::tFriend> friends = CommonMgr::Instance()->funcDB_GetFriendsMap();
  CLogHelper::Log(8, kMethod, L"begin reload listview");
  for (const auto& entry : friends) {
    if (!owner_.IsMember(entry.first)) list_.SetItem(PeopleList::Item(entry.first, entry.second.fullname, entry.second));
  }
  list_.SortItems();
  CLogHelper::Log(8, kMethod, L"end reload listview");
}

void CGroup_InviteDlg::OnOK() {
  chosen_.clear();
  const int selected = PeopleList::SelectedCount(list_);
  if (selected == 0) return;
  if (selected > kMostChosen) {
    CTools::ShowMessage(m_hWnd, PeopleList::TooManyText(kMostChosen).c_str());
    return;
  }
  chosen_ = PeopleList::SelectedIds(list_);
  EndDialog(IDOK);
}
