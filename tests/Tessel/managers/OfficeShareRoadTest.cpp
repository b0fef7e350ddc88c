// The share task with the real converter and printing tool of the program folder, on the office:
// what the presenter shares reaches the file server in the form members show.
#include "../../Platform/office/OfficeMaterial.h"
#include "FileTaskFixture.h"
#include "Platform/kernel/CodePages.h"
#include "support/TestSupport.h"

namespace FileTasks {
namespace {

class OfficeShareRoad : public FileTaskTest {
 protected:
  std::string ProgramFolder() const override { return TestEnv::BinDir() + "/"; }

  // The uploaded file, unpacked, kept where the office can read it.
  std::string Received(const Seen& page, const std::string& name) {
    const std::string path = TestEnv::Root() + "/member/" + name;
    TestEnv::WriteFile(path, Uploaded(page));
    return path;
  }
};

TEST_F(OfficeShareRoad, ANewerDeckIsConvertedAndTheOlderFormatUploaded) {
  SKIP_WITHOUT_OFFICE();
  ASSERT_FALSE(OfficeMaterial::Deck().empty());
  const Seen page = Share(5, UserFile("lesson.pptx", TestEnv::ReadFile(OfficeMaterial::Deck())));
  ASSERT_EQ(page.code, 0);
  EXPECT_EQ(N(page.path).substr(N(page.path).size() - 4), ".ppt");
  const std::string deck = Received(page, "lesson.ppt");
  EXPECT_EQ(TestEnv::ReadFile(deck).compare(0, 4, "\xD0\xCF\x11\xE0"), 0);
  EXPECT_EQ(OfficeMaterial::SlideCount(deck), 2);
}

TEST_F(OfficeShareRoad, ADocumentIsPrintedToPagesAndTheirTiffUploaded) {
  SKIP_WITHOUT_OFFICE();
  ASSERT_FALSE(OfficeMaterial::Document().empty());
  const Seen page = Share(2, UserFile("homework.docx", TestEnv::ReadFile(OfficeMaterial::Document())));
  ASSERT_EQ(page.code, 0);
  EXPECT_EQ(N(page.path).substr(N(page.path).size() - 4), ".tif");
  EXPECT_EQ(OfficeMaterial::TiffPages(Received(page, "homework.tif")), 2);
}

}  // namespace
}  // namespace FileTasks
