// A vote as its window holds it: the subject, the numbered options and, for the chairman, the
// answers counted. An answer counts once per voter: a voter who answers again replaces the
// earlier answer, so nobody weighs a vote by answering it twice.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

struct tagVoteItem {
  int number = 0;
  int count = 0;
  std::wstring text;
  bool chosen = false;
};

class VoteRecord {
 public:
  typedef std::map<int, std::shared_ptr<tagVoteItem>> Options;

  // Drops the options and the answers; open again.
  void Reset(int id, int type, const std::wstring& subject);
  // An option already there keeps its item.
  void AddOption(int number, const std::wstring& text);
  // The voter's choices replace what the voter answered before; numbers the vote has not are
  // left out. Nothing once closed.
  void CountAnswer(int voter, const std::set<int>& chosen);
  void Close() { closed_ = 1; }

  int Id() const { return id_; }
  int Type() const { return type_; }
  const std::wstring& Subject() const { return subject_; }
  const Options& GetOptions() const { return options_; }
  // The number of choices counted, of every voter.
  int Total() const { return total_; }
  bool Closed() const { return closed_ != 0; }
  // The option's share of the choices in whole percent, rounded down; 0 while nothing is counted.
  int Percent(const tagVoteItem& item) const { return total_ > 0 ? item.count * 100 / total_ : 0; }

 private:
  int id_ = 0;
  int type_ = 0;
  std::wstring subject_;
  Options options_;
  std::map<int, std::set<int>> answers_;  // voter -> the options chosen
  int total_ = 0;
  int closed_ = 0;
};
