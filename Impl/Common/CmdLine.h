// A command handed to the client: "cmd=<command>#^#<key>=<value>#^#..." on its command line, or a
// link "kivo:<command>?<key>=<value>&..." (also "wk:" and "dadu:"). Keys and the command name are
// lower-cased; values keep their case, since passwords and tokens travel among them.
#pragma once

#include <map>
#include <string>

class CCmdLine {
 public:
  typedef std::map<std::wstring, std::wstring> Params;

  // The number of entries after a hash-list or link parse; 0 for an empty text (nothing changes)
  // or for a text of neither form that holds "-"; -1 for any other text (nothing changes).
  int Parse(const std::wstring& text);
  int ParseHashList(const std::wstring& text);
  int ParseUrlCommand(const std::wstring& text);

  // Exact lookup: callers pass lower-case keys. Empty when the key is absent.
  std::wstring GetValue(const std::wstring& key) const;
  // NUL-terminated UTF-8 strings: the command, then every other key and its value in key order.
  std::string Serialize();

  const Params& GetParams() const { return params_; }
  size_t Count() const { return params_.size(); }
  bool IsEmpty() const { return params_.empty(); }
  void Clear() { params_.clear(); }
  void SetValue(const std::wstring& key, const std::wstring& value) { params_[key] = value; }

 private:
  // Splits at runs of any of `separators` and stores each "key=value" token.
  void StorePairs(const std::wstring& text, const wchar_t* separators);

  Params params_;
};

// ASCII letters A-Z to a-z, everything else as it is.
std::wstring LowerAscii(std::wstring text);

// The text as it may be logged: the values of "password", "pwd" and "token" (keys in any case)
// replaced by "***", each up to the next separator of the text's form.
std::wstring MaskCommandSecrets(const std::wstring& text);
