// The friend tree's categories and remarks on a logged-in core against the directory test
// server: the dialogs as a user fills them, the name checks, what reaches the server and the
// local database, and what the tree shows afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "PanelFixture.h"
#include "Platform/htmlayout/Drivers.h"
#include "Platform/htmlayout/HtmlCommand.h"
#include "Platform/user/Dialogs.h"
#include "Tessel/core/FrameOpeners.h"
#include "Tessel/db/LocalDB.h"
#include "Tessel/net/root/RootMessages.h"
#include "Tessel/ui/framework/DialogActor.h"

namespace PanelTest {
namespace {

using ContactsTest::kAnn;
using ContactsTest::kBob;
using ContactsTest::kCid;
using ContactsTest::kLin;
using htmlayout::dom::element;
namespace Driver = Platform::HtmlDriver;

const int kUpdateFriendsCat = 7420, kRenameFriendsCat = 7421, kRemoveFriend = 7415;
const wchar_t kCategoryDialog[] = L"Friend category";

std::vector<std::wstring>& Notices() {
  static std::vector<std::wstring> texts;
  return texts;
}

HWND RecordNotice(const wchar_t* content, const wchar_t*, const wchar_t*, int) {
  Notices().push_back(content ? content : L"");
  return nullptr;
}

// Types into the dialog's field and presses OK.
std::function<void(HWND)> Enter(const char* field, std::wstring text) {
  return [field, text](HWND dialog) {
    element root = element::root_element(dialog);
    root.find_first("[name='%s']", field).set_value(json::value(text));
    Driver::Click(root.find_first("#OK"));
  };
}

class FriendCategories : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    FrameOpeners::RegisterPopup(&RecordNotice);
    Notices().clear();
  }
  // The friend in the local database and at the directory, in that category.
  void Seed(int id, const std::wstring& fullname, const std::wstring& cataname, const std::wstring& nickname = L"") {
    DB::tFriend row = Friend(id, fullname, cataname);
    row.nickname = nickname;
    Store(row);
    directory_.AddFriend(kLin, id, nickname, cataname);
  }
  void Menu(const char* id) { Command(Friends(), HTMLCMD_MENU_ITEM, ById(Friends(), id)); }
  // The menu item run with the dialog filled as `steps` do.
  void MenuWithDialog(const char* id, const wchar_t* title, std::function<void(HWND)> steps) {
    DialogActor actor(title, std::move(steps));
    Menu(id);
    EXPECT_TRUE(actor.Acted()) << id;
  }
  element Category(const wchar_t* name) {
    for (const element& node : Tree(Friends()).find_all("options")) {
      if (node.attribute("cataname") == name) return node;
    }
    return element();
  }
  element Row(int id) { return Tree(Friends()).find_first("option[member_id='%d']", id); }
  std::wstring Local(int id) {
    DB::tFriend row;
    row.friend_id = id;
    return LocalDB::Instance().Find(row) ? row.cataname : L"<none>";
  }
  std::wstring AtServer(int id) {
    for (const auto& f : directory_.Friends(kLin)) {
      if (f.friend_id == id) return f.cataname;
    }
    return L"<none>";
  }
  std::vector<std::wstring> MoveToItems() {
    element menu = ById(Friends(), "m-moveto");
    Command(Friends(), HTMLCMD_POPUP_REQUEST, menu);
    std::vector<std::wstring> items;
    for (const element& item : menu.find_all("li")) items.push_back(item.text());
    std::sort(items.begin(), items.end());
    return items;
  }
  int Requests() { return directory_.Requests(kUpdateFriendsCat) + directory_.Requests(kRenameFriendsCat); }
};

TEST_F(FriendCategories, ANewCategoryIsCheckedByNameAndStaysLocalUntilAFriendMovesIn) {
  Seed(kAnn, L"Ann Lee", L"Work");
  OpenPanel();
  const struct {
    const wchar_t* typed;
    const wchar_t* refusal;  // null: accepted
  } cases[] = {
      {L"  \t ", L"ERROR_EMPTYCATANAME"},
      {L"  My friends ", L"ERROR_FORBIDDENCATANAME"},
      {L"Strangers", L"ERROR_FORBIDDENCATANAME"},
      {L"strangers", nullptr},
      {L"WORK", L"ERROR_CATAEXIST"},
      {L" Study group ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
    Notices().clear();
    MenuWithDialog("MENUITEM_CREATECATA", kCategoryDialog, Enter("cataname", c.typed));
    EXPECT_EQ(Notices(), c.refusal ? std::vector<std::wstring>{Text(c.refusal)} : std::vector<std::wstring>{});
  }
  EXPECT_TRUE(Category(L"Study group").is_valid());
  EXPECT_TRUE(Category(L"strangers").is_valid());
  EXPECT_EQ(Category(L"Study group").find_first("caption").text(), L"Study group (0)");
  Check(Row(kAnn));
  EXPECT_EQ(MoveToItems(), (std::vector<std::wstring>{L"Study group", L"strangers"}));
  EXPECT_EQ(Requests(), 0);
  // A cancelled dialog changes nothing.
  MenuWithDialog("MENUITEM_CREATECATA", kCategoryDialog, [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); });
  EXPECT_EQ(Tree(Friends()).find_all("options").size(), 3u);
}

TEST_F(FriendCategories, RenameAndDeleteMoveTheFriendsOnTheServerAndInTheDatabase) {
  Seed(kAnn, L"Ann Lee", L"Work");
  Seed(kBob, L"Bob Ray", L"Work|Team");
  Seed(kCid, L"Cid Moe", L"Home");
  OpenPanel();
  Check(Category(L"Work"));
  MenuWithDialog("MENUITEM_RENAMECATA", kCategoryDialog, [](HWND dialog) {
    EXPECT_EQ(element::root_element(dialog).find_first("[name='cataname']").get_value().to_string(), L"Work");
    Enter("cataname", L"Job")(dialog);
  });
  // The category inside goes along with its parent.
  EXPECT_EQ(Local(kAnn), L"Job");
  EXPECT_EQ(AtServer(kAnn), L"Job");
  EXPECT_EQ(Local(kBob), L"Job|Team");
  EXPECT_EQ(AtServer(kBob), L"Job|Team");
  EXPECT_FALSE(Category(L"Work").is_valid());
  EXPECT_EQ(Row(kAnn).parent().attribute("cataname"), L"Job");

  // A nested category is addressed by its whole path.
  Check(Category(L"Team"));
  MenuWithDialog("MENUITEM_RENAMECATA", kCategoryDialog, Enter("cataname", L"Crew"));
  EXPECT_EQ(Local(kBob), L"Job|Crew");
  EXPECT_EQ(AtServer(kBob), L"Job|Crew");

  // Deleting asks first; Cancel keeps everything.
  std::wstring asked;
  INT_PTR answer = IDCANCEL;
  Platform::ScopedDialogHook boxes([&](const Platform::DialogRequest& r) -> INT_PTR {
    asked = r.text;
    return answer;
  });
  Check(Category(L"Job"));
  Menu("MENUITEM_DELETECATA");
  EXPECT_NE(asked.find(L"\"Job\""), std::wstring::npos);
  EXPECT_EQ(Local(kAnn), L"Job");
  answer = IDOK;
  Check(Category(L"Job"));
  Menu("MENUITEM_DELETECATA");
  // Its friends go up one level, the category inside it with them.
  EXPECT_EQ(Local(kAnn), L"");
  EXPECT_EQ(AtServer(kAnn), L"");
  EXPECT_EQ(Local(kBob), L"Crew");
  EXPECT_EQ(AtServer(kBob), L"Crew");
  EXPECT_FALSE(Category(L"Job").is_valid());
  Check(Row(kCid));
  EXPECT_EQ(MoveToItems(), (std::vector<std::wstring>{L"Crew", L"My friends"}));
}

TEST_F(FriendCategories, ARefusedRenameLeavesTheTreeAsTheDatabaseHoldsItAndTellsTheUser) {
  Seed(kCid, L"Cid Moe", L"Home");
  OpenPanel();
  Check(Category(L"Home"));
  MenuWithDialog("MENUITEM_RENAMECATA", kCategoryDialog, Enter("cataname", L"Home"));
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_CATAEXIST")});
  EXPECT_EQ(Requests(), 0);

  Notices().clear();
  directory_.Handle(kRenameFriendsCat, [](ROOT::RootData&) { return false; });
  Check(Category(L"Home"));
  MenuWithDialog("MENUITEM_RENAMECATA", kCategoryDialog, Enter("cataname", L"House"));
  EXPECT_EQ(Notices(), std::vector<std::wstring>{Text(L"ERROR_SERVER_REFUSED")});
  EXPECT_EQ(Local(kCid), L"Home");
  EXPECT_EQ(Row(kCid).parent().attribute("cataname"), L"Home");
  EXPECT_FALSE(Category(L"House").is_valid());
  Check(Row(kCid));
  EXPECT_EQ(MoveToItems(), std::vector<std::wstring>{});
}

TEST_F(FriendCategories, DropsMoveFriendsAndMergeCategoriesWhenTheTargetDiffers) {
  Seed(kAnn, L"Ann Lee", L"Work");
  Seed(kBob, L"Bob Ray", L"Work");
  Seed(kCid, L"Cid Moe", L"Home");
  OpenPanel();
  Friends().AddCategoryName(L"Empty");
  Friends().Rebuild(nullptr);
  const struct {
    const char* name;
    std::function<element()> dragged, target;
    int requests;  // made by the drop
    std::wstring ann, bob;
  } cases[] = {
      {"friend onto its own category", [&] { return Row(kAnn).find_first(".user_name"); },
       [&] { return Category(L"Work").find_first("caption"); }, 0, L"Work", L"Work"},
      {"friend onto another", [&] { return Row(kAnn).find_first(".user_name"); },
       [&] { return Row(kCid); }, 1, L"Home", L"Work"},
      {"empty category", [&] { return Category(L"Empty").find_first("caption"); },
       [&] { return Category(L"Home").find_first("caption"); }, 0, L"Home", L"Work"},
      {"category with friends", [&] { return Category(L"Work").find_first("caption"); },
       [&] { return Category(L"Home").find_first("caption"); }, 1, L"Home", L"Home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Requests();
    ASSERT_TRUE(Driver::Drag(c.dragged(), c.target()));
    EXPECT_EQ(Requests() - before, c.requests);
    EXPECT_EQ(Local(kAnn), c.ann);
    EXPECT_EQ(AtServer(kAnn), c.ann);
    EXPECT_EQ(Local(kBob), c.bob);
    EXPECT_EQ(Row(kBob).parent().attribute("cataname"), c.bob);
  }
  EXPECT_TRUE(Notices().empty());
}

TEST_F(FriendCategories, TheRemarkDialogShowsTheRemarkAndAnEmptyOneClearsIt) {
  Seed(kAnn, L"Ann Lee", L"", L"Annie");
  OpenPanel();
  std::wstring email, remark;
  Check(Row(kAnn));
  MenuWithDialog("MENUITEM_RENAME", L"Remark", [&](HWND dialog) {
    element root = element::root_element(dialog);
    email = root.find_first("[name='email']").get_value().to_string();
    remark = root.find_first("[name='nickname']").get_value().to_string();
    Enter("nickname", L"")(dialog);
  });
  EXPECT_EQ(email, L"u88@mail");
  EXPECT_EQ(remark, L"Annie");
  DB::tFriend row;
  row.friend_id = kAnn;
  ASSERT_TRUE(LocalDB::Instance().Find(row));
  EXPECT_EQ(row.nickname, L"");
  ASSERT_EQ(directory_.Friends(kLin).size(), 1u);
  EXPECT_EQ(directory_.Friends(kLin)[0].nickname, L"");
  EXPECT_EQ(Row(kAnn).find_first(".user_name").text(), L"Ann Lee");
}

TEST_F(FriendCategories, RemovingAFriendAsksByNameAndOnlyOkRemovesIt) {
  Seed(kAnn, L"Ann Lee", L"");
  OpenPanel();
  std::wstring asked;
  INT_PTR answer = IDCANCEL;
  Platform::ScopedDialogHook boxes([&](const Platform::DialogRequest& r) -> INT_PTR {
    asked = r.text;
    return answer;
  });
  Check(Row(kAnn));
  Menu("MENUITEM_DELETE");
  EXPECT_NE(asked.find(L"Ann Lee"), std::wstring::npos);
  EXPECT_EQ(directory_.Requests(kRemoveFriend), 0);
  EXPECT_TRUE(Row(kAnn).is_valid());
  answer = IDOK;
  Check(Row(kAnn));
  Menu("MENUITEM_DELETE");
  EXPECT_EQ(Local(kAnn), L"<none>");
  EXPECT_TRUE(directory_.Friends(kLin).empty());
  EXPECT_FALSE(Row(kAnn).is_valid());
}

}  // namespace
}  // namespace PanelTest
