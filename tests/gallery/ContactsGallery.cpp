// The contact lists and the main window's contact panel and tab strip, through their own classes
// with sample people. The gallery has no local database, so the rows come in through the trees'
// own row calls (a friend at a time, the row builder) as the database would hand them.
#include <iterator>
#include <memory>

#include "Common/LanguageTable.h"
#include "Gallery.h"
#include "Tessel/core/events/UiEvents.h"
#include "Tessel/db/tFriend.h"
#include "Tessel/ui/contacts/ContactCard.h"
#include "Tessel/ui/contacts/ContactItems.h"
#include "Tessel/ui/contacts/GroupTreeCtrl.h"
#include "Tessel/ui/framework/HTMLDialog.h"
#include "Tessel/ui/main/MainTabView.h"
#include "Tessel/ui/main/NotifyWnd.h"

namespace {

using htmlayout::dom::element;

const DWORD kPopup = WS_POPUP | WS_VISIBLE;

struct Person {
  int id;
  const wchar_t *fullname, *nickname, *cata, *sign;
  bool online;
  int status, roles, unread, device;
};

const Person kFriends[] = {
    {11, L"Ann Lee", L"", L"Classmates", L"Revising for Friday's test", true, 0, 0, 3, 0},
    {12, L"Bob Ray", L"Bobby", L"Classmates", L"In the library", true, 1, 0, 0, 0},
    {13, L"Chen Jing", L"", L"Classmates", L"我们十点见", false, 0, 0, 0, 0},
    {14, L"Dr. Maria Ortiz", L"", L"Teachers", L"Office hours Tue 2-4 pm", true, 0, 2, 120, 0},
    {15, L"Tom Hale", L"", L"Teachers", L"", false, 0, 2, 0, 0},
    {16, L"Eve Ng", L"", L"", L"On the bus", true, 2, 0, 0, 1},
};

DB::tFriend Row(const Person& p) {
  DB::tFriend f;
  f.friend_id = p.id;
  f.fullname = p.fullname;
  f.nickname = p.nickname;
  f.email = std::wstring(L"user") + std::to_wstring(p.id) + L"@school.example";
  f.cataname = p.cata;
  f.personmsg = p.sign;
  f.online = p.online;
  f.status = static_cast<int16_t>(p.status);
  f.roles = p.roles;
  f.msg_cnt = p.unread;
  f.device = p.device;
  f.login_time = 46015.4;
  return f;
}

template <class Tree>
Tree& Made(std::unique_ptr<Tree>& keep, int width = 280, int height = 560) {
  keep = std::make_unique<Tree>();
  keep->Create(nullptr, RECT{0, 0, width, height}, nullptr, kPopup);
  Gallery::Settle();  // the page is made
  return *keep;
}

element Tree(htmlayout::CHTMLViewBase& view) { return view.GetRootElement().find_first("widget[type=select]"); }

void AddPeople(element cata, const Person* people, size_t count, int cataId) {
  for (size_t i = 0; i < count; ++i) {
    const DB::tFriend f = Row(people[i]);
    element row;
    InsertContactItem(row, cata, f.friend_id, f.email.c_str(), f.fullname.c_str(), f.nickname.c_str(),
                      f.personmsg.c_str(), L"", f.online, f.status, f.roles, cataId, f.cataname.c_str(), f.msg_cnt,
                      f.device, false);
  }
}

void FillFriends(CHTFriendTreeCtrl& tree) {
  for (const Person& p : kFriends) tree.AddFriendRow(Row(p));
  tree.GetRootElement().find_first("body").set_attribute("cnt", L"6");
  tree.UpdateAll(1);
}

void FillDepartments(CHTDepartmentTreeCtrl& tree) {
  element root = Tree(tree);
  tree.SetRoot(root);
  const Person science[] = {{21, L"Grace Hopper", L"ghopper", L"", L"Head of department", true, 0, 1, 0, 0},
                            {22, L"Alan Lin", L"alin", L"", L"", false, 0, 0, 0, 0}};
  const Person physics[] = {{23, L"Lise Meitner", L"lmeitner", L"", L"Lab 3", true, 1, 2, 0, 0},
                            {24, L"Nils Bohr", L"nbohr", L"", L"", false, 0, 0, 0, 0}};
  const Person office[] = {{25, L"Ida Wells", L"iwells", L"", L"Front desk", true, 0, 0, 0, 0}};
  element node;
  InsertCatalogueItem(node, root, L"Science");
  AddPeople(node, science, 2, 1);
  InsertCatalogueItem(node, root, L"Science|Physics");
  AddPeople(node, physics, 2, 2);
  InsertCatalogueItem(node, root, L"Science|Chemistry");
  InsertCatalogueItem(node, root, L"School office");
  AddPeople(node, office, 1, 3);
  tree.UpdateAll(1);
}

void FillRecent(CHTRecentFriendTreeCtrl& tree) {
  element root = Tree(tree);
  tree.SetRoot(root);
  element cata;
  InsertCatalogueItem(cata, root, GetLanguageTable().GetText(L"RECENTFRDTREE_CATA_DEFAULT"));
  AddPeople(cata, kFriends, 4, 0);
  tree.GetRootElement().find_first("body").set_attribute("cnt", L"4");
  tree.UpdateAll(1);
}

struct Group {
  int id;
  const wchar_t *name, *description;
};

const Group kGroups[] = {
    {31, L"Physics 2", L"Tuesday and Thursday class, room 204"},
    {32, L"Chess club", L"Fridays after school"},
    {33, L"Parents' council", L"Meeting notes and dates"},
    {34, L"物理竞赛", L"准备十二月的比赛"},
    {35, L"Year 11 physics teachers", L""},
};

// The rows a rebuild with that filter shows, as the database would hand them.
HWND GroupsShown(std::unique_ptr<CHTGroupTreeCtrl>& keep, const wchar_t* filter) {
  CHTGroupTreeCtrl& tree = Made(keep);
  element root = Tree(tree);
  root.clear();
  tree.SetRoot(root);
  element cata;
  InsertCatalogueItem(cata, root, GetLanguageTable().GetText(L"GROUPTREE_CATA_DEFAULT"));
  const std::wstring typed = filter ? filter : L"";
  for (const Group& g : kGroups) {
    const std::wstring name = g.name, description = g.description;
    if (!typed.empty() && name.find(typed) == std::wstring::npos && description.find(typed) == std::wstring::npos) {
      continue;
    }
    element row;
    InsertGroupItem(row, cata, g.id, name, description);
  }
  if (filter) tree.GetRootElement().find_first("#TEXT_FILTER").set_value(json::value(filter));
  tree.GetRootElement().find_first("body").set_attribute("cnt", std::to_wstring(std::size(kGroups)).c_str());
  tree.UpdateAll(2);
  tree.GetRootElement().update();
  return tree.m_hWnd;
}

// The popup shown at its anchor, as a right click or a hover opens it.
void Open(htmlayout::CHTMLViewBase& view, const char* popupId, const char* anchor) {
  element root = view.GetRootElement();
  element popup = root.find_first("[id='%s']", popupId);
  element at = root.find_first(anchor);
  popup.show_popup(at);
}

std::unique_ptr<CHTFriendTreeCtrl> friends;
std::unique_ptr<CHTDepartmentTreeCtrl> departments;
std::unique_ptr<CHTRecentFriendTreeCtrl> recent;
std::unique_ptr<CMainTabView> panel;
std::unique_ptr<CHTGroupTreeCtrl> groups;

HWND FriendsShown(const wchar_t* filter) {
  CHTFriendTreeCtrl& tree = Made(friends);
  FillFriends(tree);
  if (filter) {
    tree.GetRootElement().find_first("#TEXT_FILTER").set_value(json::value(filter));
    tree.Rebuild(filter);
    tree.GetRootElement().find_first("body").set_attribute("cnt", L"6");
  }
  return tree.m_hWnd;
}

HWND FriendCard() {
  CHTFriendTreeCtrl& tree = Made(friends);
  FillFriends(tree);
  element root = tree.GetRootElement();
  element card = root.find_first("#t-info");
  ContactCard::FillFriendCard(card, Row(kFriends[3]), ContactCard::StoredPicture(kFriends[3].id));
  card.show_popup(Tree(tree).find_first("option[member_id='14']"));
  return tree.m_hWnd;
}

HWND FriendOptions() {
  CHTFriendTreeCtrl& tree = Made(friends, 280, 720);
  FillFriends(tree);
  Open(tree, "m-options", "option[member_id='12']");
  return tree.m_hWnd;
}

void SelectPanel(element root, const wchar_t* name) {
  for (element tab : root.find_all(".strip > [panel]")) {
    const bool on = tab.attribute("panel") == name;
    tab.set_attribute("selected", on ? L"true" : L"false");
    tab.set_state(on ? STATE_CURRENT : 0u, on ? 0u : STATE_CURRENT, false);
  }
  for (element page : root.find_all(".tabs > [name]")) {
    const bool on = page.attribute("name") == name;
    page.set_attribute("selected", on ? L"true" : L"false");
    page.set_state(on ? STATE_EXPANDED : STATE_COLLAPSED, on ? STATE_COLLAPSED : STATE_EXPANDED, false);
  }
  root.update();
}

HWND Panel(bool apps, const wchar_t* treePanel) {
  panel = std::make_unique<CMainTabView>();
  panel->Create(nullptr, RECT{0, 0, 300, 600}, nullptr, kPopup);
  Gallery::Settle();
  CMainTreeView& trees = panel->Trees();
  FillFriends(trees.Friends());
  FillRecent(trees.Recent());
  FillDepartments(trees.Departments());
  if (treePanel) {
    if (std::wstring(treePanel) == L"panel-classes") {
      trees.GetRootElement().find_first("#TAB_MYCLASSES").set_style_attribute("display", L"block");
    }
    SelectPanel(trees.GetRootElement(), treePanel);
  }
  if (apps) {
    UI::AppsT<UI::UiData> list;
    const wchar_t* entries[][3] = {{L"addpage", L"http://127.0.0.1/courses", L"Courses"},
                                   {L"openlink", L"http://127.0.0.1/library", L"Library"},
                                   {L"openapp", L"Whiteboard", L"Whiteboard"}};
    for (const auto& e : entries) {
      UI::AppinfoT<SmartData::IData> app;
      app.command = e[0];
      app.url = e[1];
      app.hint = e[2];
      app.icon = L"meeting.png";
      app.valid = true;
      list.apps.push_back(app);
    }
    LRESULT result = 0;
    panel->ProcessWindowMessage(panel->m_hWnd, UI::AppsT<UI::UiData>::kType, reinterpret_cast<WPARAM>(&list), 0,
                                result, 0);
    Gallery::Settle();
  }
  return panel->m_hWnd;
}

const bool trees = Gallery::Register({"contacts", {
    Gallery::Shown("friends", [] { return FriendsShown(nullptr); }),
    Gallery::Shown("friends-filter-nobody", [] { return FriendsShown(L"zzz"); }),
    Gallery::Shown("friends-empty", [] { return Made(friends).m_hWnd; }),
    Gallery::Shown("friends-card", [] { return FriendCard(); }),
    Gallery::Shown("friends-options", [] { return FriendOptions(); }),
    Gallery::Shown("departments", [] {
      CHTDepartmentTreeCtrl& tree = Made(departments);
      FillDepartments(tree);
      return tree.m_hWnd;
    }),
    Gallery::Shown("departments-options", [] {
      CHTDepartmentTreeCtrl& tree = Made(departments, 280, 640);
      FillDepartments(tree);
      Open(tree, "m-options", "option[member_id='21']");
      return tree.m_hWnd;
    }),
    Gallery::Shown("recent", [] {
      CHTRecentFriendTreeCtrl& tree = Made(recent);
      FillRecent(tree);
      return tree.m_hWnd;
    }),
    Gallery::Shown("groups", [] { return GroupsShown(groups, nullptr); }),
    Gallery::Shown("groups-filter", [] { return GroupsShown(groups, L"after school"); }),
    Gallery::Shown("groups-empty", [] { return Made(groups).m_hWnd; }),
    Gallery::Shown("groups-options", [] {
      GroupsShown(groups, nullptr);
      Open(*groups, "m-options", "option[member_id='32']");
      return groups->m_hWnd;
    }),
}});

// The friend tree's dialogs, through the client's dialog as the tree runs them.
Gallery::State PageDialog(const char* state, const wchar_t* page, const wchar_t* title,
                          htmlayout::named_values values) {
  return Gallery::Modal(state, title, [page, values] {
    htmlayout::named_values shown = values;
    htmlayout::CHTMLDialog(nullptr).DoModal(page, shown);
  });
}

const bool dialogs = Gallery::Register({"friend-dialogs", {
    PageDialog("category-new", L"dlgcata.htm", L"Friend category", {}),
    PageDialog("category-rename", L"dlgcata.htm", L"Friend category", {{L"cataname", json::value(L"Classmates")}}),
    PageDialog("remark-empty", L"dlgcomment.htm", L"Remark", {{L"email", json::value(L"user12@school.example")}}),
    PageDialog("remark-set", L"dlgcomment.htm", L"Remark",
               {{L"email", json::value(L"user12@school.example")}, {L"nickname", json::value(L"Bobby")}}),
}});

// What the user is told when the server refuses a change to the contact lists.
const bool refused = Gallery::Register({"contacts-notice", {
    Gallery::Shown("refused", [] {
      return (new CNotifyWnd)->Create(GetLanguageTable().GetText(L"ERROR_SERVER_REFUSED").c_str(), nullptr, nullptr, 0);
    }),
    Gallery::Shown("category-exists", [] {
      return (new CNotifyWnd)->Create(GetLanguageTable().GetText(L"ERROR_CATAEXIST").c_str(), nullptr, nullptr, 0);
    }),
}});

const bool main = Gallery::Register({"mainpanel", {
    Gallery::Shown("friends", [] { return Panel(false, L"panel-friends"); }),
    Gallery::Shown("recent", [] { return Panel(false, nullptr); }),
    Gallery::Shown("organisation", [] { return Panel(false, L"panel-departments"); }),
    Gallery::Shown("classes-tab", [] { return Panel(false, L"panel-classes"); }),
    Gallery::Shown("app-tabs", [] {
      HWND window = Panel(true, L"panel-friends");
      SelectPanel(panel->GetRootElement(), L"panel-id1");
      return window;
    }),
}});

}  // namespace
