// The contact rows and catalogue nodes on a loaded page: what a row holds and shows, how catalogue
// paths nest, what captions count and how rows and catalogues are ordered; the tree helper's
// selection and its sort of every catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Paths.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/kernel/Kernel.h"
#include "Platform/user/User.h"
#include "Tessel/ui/contacts/CataNode.h"
#include "Tessel/ui/contacts/ContactItems.h"
#include "Tessel/ui/contacts/ContactModes.h"
#include "Tessel/ui/contacts/HTTreeHelper.h"
#include "Platform/htmlayout/HTMLayoutCtrl.h"
#include "support/TestSupport.h"

namespace {

using htmlayout::dom::element;

class RowsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ContactModes::SetNameMode(0);
    ContactModes::SetSortMode(0);
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP, 0, 0, 320, 480, nullptr, nullptr, nullptr,
                              nullptr);
    const std::string page = "<html><body><widget type='select' id='tree'></widget></body></html>";
    ASSERT_TRUE(WTL::LoadPageHtml(window_, reinterpret_cast<const BYTE*>(page.data()), page.size(), nullptr));
    tree_ = element::root_element(window_).find_first("#tree");
    ASSERT_TRUE(tree_.is_valid());
  }
  void TearDown() override {
    ContactModes::SetNameMode(0);
    ContactModes::SetSortMode(0);
    tree_ = element();
    DestroyWindow(window_);
  }

  struct Member {
    int id = 5;
    std::wstring email = L"ann@mail", fullname = L"Ann Lee", nickname = L"Annie", sign = L"hello";
    bool online = true;
    int status = 0, roles = 0, unread = 0;
  };
  element Insert(element cata, const Member& m, bool addFriend = false) {
    element row;
    EXPECT_TRUE(InsertContactItem(row, cata, m.id, m.email.c_str(), m.fullname.c_str(), m.nickname.c_str(),
                                  m.sign.c_str(), L"", m.online, m.status, m.roles, 9, L"Work", m.unread, 0,
                                  addFriend));
    return row;
  }
  static void Update(element row, const Member& m) {
    UpdateContactItem(row, m.id, m.email.c_str(), m.fullname.c_str(), m.nickname.c_str(), m.sign.c_str(), L"",
                      m.online, m.status, m.unread, 0);
  }
  element Cata(const std::wstring& path) {
    element node;
    EXPECT_TRUE(InsertCatalogueItem(node, tree_, path));
    return node;
  }
  static std::wstring Name(const element& row) { return row.find_first(".user_name").text(); }

  HWND window_ = nullptr;
  element tree_;
};

using ContactItems = RowsPage;
using ContactTree = RowsPage;
using ContactCatalogues = RowsPage;
using TreeHelper = RowsPage;

TEST_F(ContactItems, ANewRowCarriesItsAttributesAndItsTextsAsText) {
  Member m;
  m.fullname = L"<b>Ann</b>";
  m.sign = L"<i>away</i> & back";
  m.roles = 2;
  m.unread = 100;
  element row = Insert(Cata(L"Work"), m, true);
  EXPECT_EQ(row.attribute("member_id"), L"5");
  EXPECT_EQ(row.attribute("online"), L"true");
  EXPECT_EQ(row.attribute("status"), L"0");
  EXPECT_EQ(row.attribute("roles"), L"2");
  EXPECT_EQ(row.attribute("titleid"), L"t-info");
  EXPECT_EQ(row.attribute("tp"), L"friend");
  EXPECT_EQ(row.attribute("cataname"), L"Work");
  EXPECT_EQ(row.attribute("cata_id"), L"9");
  EXPECT_EQ(Name(row), L"<b>Ann</b>");
  EXPECT_FALSE(row.find_first("b").is_valid());
  EXPECT_EQ(row.find_first(".user_sign").text(), L"<i>away</i> & back");
  EXPECT_TRUE(row.find_first(".role").is_valid());
  EXPECT_EQ(row.find_first(".number").text(), L"99+");
  element add = row.find_first(".addfrd");
  ASSERT_TRUE(add.is_valid());
  EXPECT_EQ(add.attribute("name"), L"addfrd");
  EXPECT_FALSE(Insert(Cata(L"Home"), Member{}).find_first(".addfrd").is_valid());
}

TEST_F(ContactItems, AMemberAlreadyInTheCatalogueIsUpdatedNotDuplicated) {
  element outer = Cata(L"Work");
  element inner;
  ASSERT_TRUE(InsertCatalogueItem(inner, outer, L"Team"));
  element first = Insert(inner, Member{});
  Member again;
  again.fullname = L"Ann Moe";
  again.online = false;
  element second = Insert(outer, again);
  EXPECT_EQ(first, second);
  EXPECT_EQ(tree_.find_all("option[member_id='5']").size(), 1u);
  EXPECT_EQ(second.parent(), inner);
  EXPECT_EQ(Name(second), L"Ann Moe");
  EXPECT_EQ(second.attribute("online"), L"false");
  EXPECT_EQ(second.attribute("status"), L"0");  // an offline update keeps the last status
}

TEST_F(ContactItems, AvatarsAreQuotedAndOnlyTheClientsOwnOrTheUsersFiles) {
  const std::wstring userFile = GetUserDataFolder(77, L"Users") + L"5.jpg";
  const struct {
    std::wstring avatar, url;
  } cases[] = {
      {L"", L"url('user_logo.png')"},
      {L"face_3.png", L"url('face_3.png')"},
      {L"http://evil/x.png", L"url('user_logo.png')"},
      {L"x.png); background: red", L"url('user_logo.png')"},
      {L"file:///etc/passwd.png", L"url('user_logo.png')"},
      {userFile, L"url('file://" + userFile + L"')"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContactAvatarUrl(c.avatar), c.url) << c.avatar;
}

TEST_F(ContactTree, OneShownNameRuleForInsertAndUpdate) {
  const struct {
    int mode;
    const wchar_t *nickname, *fullname, *email, *shown;
  } cases[] = {
      {0, L"nick", L"Full", L"e@x", L"Full"},  {0, L"nick", L"", L"e@x", L"nick"},
      {0, L"", L"", L"e@x", L"e@x"},           {0, L"", L"", L"", L""},
      {1, L"nick", L"Full", L"e@x", L"nick"},  {1, L"", L"Full", L"e@x", L"Full"},
      {2, L"nick", L"Full", L"e@x", L"Full"},  {3, L"nick", L"Full", L"e@x", L"nick(Full)"},
      {3, L"", L"Full", L"e@x", L"Full"},      {3, L"nick", L"", L"e@x", L"e@x"},
      {7, L"nick", L"Full", L"e@x", L"Full"},
  };
  element cata = Cata(L"");
  for (const auto& c : cases) {
    ContactModes::SetNameMode(c.mode);
    Member m;
    m.nickname = c.nickname;
    m.fullname = c.fullname;
    m.email = c.email;
    m.id = 100 + static_cast<int>(&c - cases);
    element row = Insert(cata, m);
    EXPECT_EQ(Name(row), c.shown) << "insert, mode " << c.mode;
    Member other = m;
    other.nickname = L"x";
    other.fullname = L"y";
    Update(row, other);
    Update(row, m);
    EXPECT_EQ(Name(row), c.shown) << "update, mode " << c.mode;
  }
}

TEST_F(ContactTree, TheUnreadBadgeShowsUpTo99AndHidesBelow1) {
  const struct {
    int unread;
    const wchar_t *text, *display;
  } cases[] = {{100, L"99+", L"block"}, {99, L"99", L"block"}, {1, L"1", L"block"},
               {0, L"", L"none"},       {-3, L"", L"none"}};
  element cata = Cata(L"");
  for (const auto& c : cases) {
    Member m;
    m.unread = c.unread;
    m.id = 200 + static_cast<int>(&c - cases);
    element inserted = Insert(cata, m).find_first(".number");
    EXPECT_EQ(inserted.text(), c.text) << c.unread;
    EXPECT_EQ(inserted.get_style_attribute("display"), c.display) << c.unread;
    m.id = 300 + m.id;
    element row = Insert(cata, Member{});
    Update(row, m);
    EXPECT_EQ(row.find_first(".number").text(), c.text) << "update " << c.unread;
    EXPECT_EQ(row.find_first(".number").get_style_attribute("display"), c.display) << "update " << c.unread;
  }
}

TEST_F(ContactCatalogues, PathsNestOnceWithoutRegardToCase) {
  element inner = Cata(L"A|B");
  EXPECT_EQ(Cata(L"A|B"), inner);
  EXPECT_EQ(Cata(L"a|b"), inner);
  EXPECT_EQ(tree_.find_all("options").size(), 2u);
  element outer = inner.parent();
  EXPECT_EQ(outer.attribute("cataname"), L"A");
  EXPECT_EQ(outer.parent(), tree_);
  EXPECT_EQ(inner.attribute("cataname"), L"B");
  EXPECT_TRUE(inner.get_state(STATE_EXPANDED));
  element leading = Cata(L"|x");
  EXPECT_EQ(leading.attribute("cataname"), L"|x");
  EXPECT_EQ(leading.parent(), tree_);
  EXPECT_EQ(Cata(L"").find_first("caption").text(), L"FRDTREE_CATA_DEFAULT");
}

TEST_F(ContactCatalogues, CaptionsCountOnlineAndAllMembersOfNestedCatalogues) {
  element outer = Cata(L"Work");
  element inner = Cata(L"Work|Team");
  for (int i = 0; i < 3; ++i) {
    Member m;
    m.id = 10 + i;
    m.online = i == 0;
    Insert(outer, m);
  }
  for (int i = 0; i < 2; ++i) {
    Member m;
    m.id = 20 + i;
    Insert(inner, m);
  }
  int online = 0, total = 0;
  ht_cata_node(outer).UpdateCaption(&online, &total);
  EXPECT_EQ(outer.find_first("caption").text(), L"Work (3/5)");
  EXPECT_EQ(inner.find_first("caption").text(), L"Team (2/2)");
  EXPECT_EQ(online, 3);
  EXPECT_EQ(total, 5);
  for (element row : tree_.find_all("option")) row.set_attribute("online", L"false");
  ht_cata_node(outer).UpdateCaption(nullptr, nullptr);
  EXPECT_EQ(outer.find_first("caption").text(), L"Work (5)");
  EXPECT_TRUE(outer.get_state(STATE_EXPANDED));
}

TEST_F(ContactCatalogues, ComparatorsOrderRowsBeforeCataloguesThenByTheirKeys) {
  // Rows by the friend order: online first, lower status, higher role, then the name key.
  element cata = Cata(L"");
  const struct {
    int id;
    bool online;
    int status, roles;
    const wchar_t* nickname;
  } rows[] = {{1, false, 0, 2, L"b"}, {2, true, 1, 0, L"a"},       {3, true, 0, 0, L"z"},
              {4, false, 0, 0, L"a"}, {5, false, 0, 0, L"\U0001F600"}, {6, false, 0, 0, L"\uFF01"}};
  Cata(L"|sub");
  element sub;
  InsertCatalogueItem(sub, cata, L"nested");
  for (const auto& r : rows) {
    Member m;
    m.id = r.id;
    m.online = r.online;
    m.status = r.status;
    m.roles = r.roles;
    m.nickname = r.nickname;
    Insert(cata, m);
  }
  ht_cata_node(cata).Sort(1);
  std::vector<std::wstring> order;
  for (unsigned i = 1; i < cata.children_count(); ++i) {
    const element c = cata.child(i);
    order.push_back(c.attribute("member_id").empty() ? c.attribute("cataname") : c.attribute("member_id"));
  }
  // U+1F600 is a surrogate pair, whose first unit sorts before U+FF01.
  EXPECT_EQ(order, (std::vector<std::wstring>{L"3", L"2", L"1", L"4", L"5", L"6", L"nested"}));

  ContactModes::SetSortMode(1);
  ht_cata_node::frd_comparator friends;
  ht_cata_node::member_comparator members;
  element a = cata.find_first("option[member_id='4']"), b = cata.find_first("option[member_id='5']");
  a.set_attribute("email", L"a@x");
  b.set_attribute("email", L"b@x");
  EXPECT_LT(friends.compare(a, b), 0);
  EXPECT_GT(members.compare(a, b), 0);  // members by the larger text first
  ContactModes::SetSortMode(0);
  EXPECT_EQ(members.compare(a, b), 0);
  b.set_attribute("status", L"4");
  EXPECT_GT(members.compare(a, b), 0);  // higher status first, online or not

  ht_cata_node::grp_comparator groups;
  a.set_attribute("groupname", L"beta");
  b.set_attribute("groupname", L"alpha");
  EXPECT_GT(groups.compare(a, b), 0);
  EXPECT_EQ(groups.compare(sub, a), 1);
  EXPECT_EQ(groups.compare(a, sub), -1);
}

TEST_F(TreeHelper, TheSelectedMemberIsACheckedRowOfAMemberAndTheCatalogueACheckedCatalogue) {
  CHTTreeHelper tree;
  EXPECT_FALSE(tree.GetSelectedMember().is_valid()) << "no root";
  EXPECT_FALSE(tree.GetSelectedCatalogue().is_valid());
  tree.SetRoot(tree_);
  element cata = Cata(L"Work");
  Member nobody;
  nobody.id = 0;
  element stranger = Insert(cata, nobody);
  element ann = Insert(cata, Member{});
  EXPECT_FALSE(tree.GetSelectedMember().is_valid()) << "nothing checked";

  cata.set_state(STATE_CHECKED);
  EXPECT_FALSE(tree.GetSelectedMember().is_valid()) << "a checked catalogue is no member";
  EXPECT_EQ(tree.GetSelectedCatalogue(), cata);
  cata.set_state(0, STATE_CHECKED);
  stranger.set_state(STATE_CHECKED);
  EXPECT_FALSE(tree.GetSelectedMember().is_valid()) << "member_id 0";
  EXPECT_FALSE(tree.GetSelectedCatalogue().is_valid());
  ann.set_state(STATE_CHECKED);
  EXPECT_EQ(tree.GetSelectedMember(), ann);
}

TEST_F(TreeHelper, EachSortKindOrdersACatalogueFromItsFirstIndex) {
  // A stays first only where the sort starts at the second child; B and C tell the orders apart.
  const std::string rows =
      "<options cataname='Work'>"
      "<option id='A' groupname='z' status='0' online='false' nickname='z'></option>"
      "<option id='B' groupname='a' status='2' online='true' nickname='b'></option>"
      "<option id='C' groupname='b' status='1' online='true' nickname='a'></option></options>";
  const struct {
    int kind;
    const wchar_t* order;
  } cases[] = {{2, L"ABC"}, {3, L"BCA"}, {4, L"CBA"}, {1, L"ACB"}, {9, L"ACB"}};
  CHTTreeHelper tree;
  tree.SetRoot(tree_);
  for (const auto& c : cases) {
    tree_.set_html(rows);
    tree.UpdateAll(c.kind);
    const element cata = tree_.find_first("options");
    std::wstring order;
    for (unsigned i = 0; i < cata.children_count(); ++i) order += cata.child(i).attribute("id");
    EXPECT_EQ(order, c.order) << "kind " << c.kind;
    EXPECT_TRUE(cata.get_state(STATE_EXPANDED)) << "recounted, which expands";
  }
}

}  // namespace
