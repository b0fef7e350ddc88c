// The meeting's questions page (page type 10, "page_question.htm"): every member may put up to
// three short questions to the class, and favour anybody else's question once. Each row shows
// the question, who asked it and when, and who shares it. Questions and favours travel as
// meeting records (MeetQuestion 7238, MeetQuestions 7239, AppendTag 7240); a sent one reaches
// the own page as a received one does. The list lives in memory only; the chairman's window
// hands it to a member who joins late as the XML of SavePageState.
//
// User-interface thread. Received texts are set as element texts, never as markup, and rows are
// found by comparing their attributes, never by a selector made of a received text.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Common/CriticalSection.h"
#include "Tessel/net/meet/MeetMessages.h"
#include "Tessel/ui/meeting/MeetPage.h"

class CMeetPage_Question : public CMeetPage {
 public:
  static constexpr int kPageType = 10;
  // A page sends this many questions at most.
  static constexpr int kMostQuestions = 3;
  // A row shows this many characters of a question, then "..." when there are more.
  static constexpr size_t kShownLength = 128;

  typedef MEET::MeetQuestionT<SmartData::IData> Question;
  typedef MEET::MeetQuestionT<MEET::MeetData> QuestionRecord;
  typedef MEET::MeetQuestionsT<MEET::MeetData> QuestionsRecord;
  typedef MEET::AppendTagT<MEET::MeetData> FavourRecord;

  explicit CMeetPage_Question(MEET::CMeetClient& client);
  ~CMeetPage_Question() override;

  std::wstring GetHtmlFile() const override { return L"page_question.htm"; }
  int GetPageType() const override { return kPageType; }
  HWND GetHwnd() override { return m_hWnd; }
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;
  // A favour button favours its question, then the click goes on as any button's.
  int OnButtonClick(HELEMENT target) override;
  // The own role on the body, and how many questions are left to ask.
  LRESULT OnDocumentComplete() override;
  // The list as XML ("Questions" of "item" of "m"); 0, and `out` untouched, while it is empty.
  int SavePageState(std::string& out) override;
  // Replaces the list with what SavePageState wrote; text that is no such XML leaves it empty.
  void LoadPageState(std::string text) override;

  // Whether the user is among the members of the listed question (its asker included).
  bool HasFavoured(const std::wstring& uuid, int userId);
  // The questions sent from this page; it never goes down.
  int SentCount() const { return sent_; }
  size_t QuestionCount() const { return questions_.size(); }

  // A question's key as the page takes it: a GUID text of 8-4-4-4-12 hexadecimal digits.
  static bool IsGuidText(const std::wstring& text);

 protected:
  BOOL OnMeetEvent(UINT type, SmartData::IData* event, int* handled, LRESULT& result) override;

 private:
  typedef std::shared_ptr<Question> QuestionPtr;

  void SendQuestion();
  void Favour(const htmlayout::dom::element& button);
  // Sends the record to the meeting and hands it to the own window as if it had been received.
  void SendAndDeliver(MEET::MeetData& record);
  MEET::MeetMember2T<SmartData::IData> Self() const;

  void OnMeetData_Question(const QuestionRecord& record);
  void OnMeetData_Questions(const QuestionsRecord& record);
  void OnMeetData_AppendTag(const FavourRecord& record);
  // The first question of a key stays.
  void Insert(const Question& question);

  htmlayout::dom::element List() const;
  void ShowQuestion(const std::wstring& uuid);
  void AddFavourName(const std::wstring& uuid, const std::wstring& name);
  void ClearQuestions();
  void ShowAllQuestions();
  // How many questions the user may still ask, beside the input.
  void ShowSentCount();

  CriticalSection lock_;
  std::map<std::wstring, QuestionPtr> questions_;
  int sent_ = 0;
};
