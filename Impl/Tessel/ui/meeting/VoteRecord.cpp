#include "Tessel/ui/meeting/VoteRecord.h"

void VoteRecord::Reset(int id, int type, const std::wstring& subject) {
  options_.clear();
  answers_.clear();
  id_ = id;
  type_ = type;
  subject_ = subject;
  total_ = 0;
  closed_ = 0;
}

void VoteRecord::AddOption(int number, const std::wstring& text) {
  if (options_.count(number)) return;
  auto item = std::make_shared<tagVoteItem>();
  item->number = number;
  item->text = text;
  options_[number] = item;
}

void VoteRecord::CountAnswer(int voter, const std::set<int>& chosen) {
  if (closed_) return;
  std::set<int>& answer = answers_[voter];
  for (int number : answer) {
    --options_[number]->count;
    --total_;
  }
  answer.clear();
  for (int number : chosen) {
    const auto found = options_.find(number);
    if (found == options_.end()) continue;
    answer.insert(number);
    ++found->second->count;
    ++total_;
  }
}
