#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/kernel/CodePages.h"
#include "Platform/user/CommonDialogs.h"
#include "Tessel/core/Tools.h"
#include "support/TestSupport.h"

namespace {

using Filters = std::vector<std::pair<std::wstring, std::wstring>>;

// Every dialog asked for, answered with `answer_` (an empty answer cancels).
class FrameworkToolsDialogs : public ::testing::Test {
 protected:
  std::vector<Platform::FileDialogRequest> asked_;
  std::wstring answer_;
  Platform::ScopedFileDialogHook hook_{[this](const Platform::FileDialogRequest& r, std::wstring& chosen) {
    asked_.push_back(r);
    chosen = answer_;
    return !answer_.empty();
  }};
  const std::wstring root_ = Platform::Utf8ToWide(TestEnv::Root());
};

TEST_F(FrameworkToolsDialogs, SavingOffersTheOwnExtensionFirstAndAddsItToABareName) {
  std::wstring path = L"Minutes.DOC";
  answer_ = root_ + L"/report";
  ASSERT_TRUE(CTools::FileDialog(nullptr, path, false, 0x200));
  EXPECT_EQ(path, root_ + L"/report.doc");
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].kind, L"GetSaveFileName");
  EXPECT_EQ(asked_[0].initial, L"Minutes.DOC");
  EXPECT_EQ(asked_[0].flags, OFN_OVERWRITEPROMPT | OFN_SHOWHELP);
  EXPECT_EQ(asked_[0].filterIndex, 1u);
  EXPECT_EQ(asked_[0].filters, (Filters{{L"doc(*.doc)", L"*.doc"}, {L"All Files(*.*)", L"*.*"}}));

  answer_ = root_ + L"/report.txt";  // a name of its own keeps its extension
  ASSERT_TRUE(CTools::FileDialog(nullptr, path, false, 0));
  EXPECT_EQ(path, root_ + L"/report.txt");
}

TEST_F(FrameworkToolsDialogs, OpeningListsTheFlagsFiltersInTheirOrder) {
  std::wstring path;
  answer_ = root_ + L"/slides.pptx";
  ASSERT_TRUE(CTools::FileDialog(nullptr, path, true, 0x4 | 0x2 | 0x100 | 0x80));
  EXPECT_EQ(path, answer_);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].kind, L"GetOpenFileName");
  EXPECT_EQ(asked_[0].flags, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  ASSERT_EQ(asked_[0].filters.size(), 4u);
  EXPECT_EQ(asked_[0].filters[0].first.rfind(L"Supported Files(", 0), 0u);
  EXPECT_EQ(asked_[0].filters[1], (std::make_pair<std::wstring, std::wstring>(L"PowerPoint(*.ppt;*.pps;*.pptx)", L"*.ppt;*.pps;*.pptx")));
  EXPECT_EQ(asked_[0].filters[2].second, L"*.bmp;*.png;*.jpg");
  EXPECT_EQ(asked_[0].filters[3], (std::make_pair<std::wstring, std::wstring>(L"Rcorder File(*.rez)", L"*.rez")));

  path = L"kept.doc";
  answer_.clear();
  EXPECT_FALSE(CTools::FileDialog(nullptr, path, true, 0x200));
  EXPECT_EQ(path, L"");
}

TEST_F(FrameworkToolsDialogs, TheFolderPickerHasNoOwnerAndEndsTheFolderWithASeparator) {
  std::wstring folder = L"unchanged";
  EXPECT_FALSE(CTools::BrowseFolder(reinterpret_cast<HWND>(1), folder));
  EXPECT_EQ(folder, L"unchanged");
  answer_ = root_ + L"/lessons";
  ASSERT_TRUE(CTools::BrowseFolder(reinterpret_cast<HWND>(1), folder));
  EXPECT_EQ(folder, root_ + L"/lessons/");
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[1].kind, L"SHBrowseForFolder");
  EXPECT_EQ(asked_[1].owner, nullptr);
  EXPECT_EQ(asked_[1].title, L"选择路径");
  EXPECT_EQ(asked_[1].flags, BIF_NONEWFOLDERBUTTON);
}

}  // namespace
