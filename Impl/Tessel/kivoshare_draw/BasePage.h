// What every share page carries: its keys, its state and the page-info texts that arrived before
// its window could apply them.
#pragma once

#include <string>
#include <vector>

#include "Platform/kernel/WinTypes.h"

class TiXmlDocument;

class CBasePage {
 public:
  CBasePage() = default;
  virtual ~CBasePage() = default;

  // The whiteboard publishes through its window instead; the base sends nothing.
  virtual int SendPageInfo() { return 0; }
  // The whole page as an XML document owned by the caller; the base has none.
  virtual TiXmlDocument* BuildPageInfo() { return nullptr; }
  virtual void ApplyPageInfo(const std::string& text) = 0;
  // Whether the page can apply texts now (its window exists and has a size).
  virtual bool IsReady() = 0;

  ULONG GetPageId() const { return page_id_; }
  void SetPageId(ULONG id) { page_id_ = id; }
  INT GetPageType() const { return page_type_; }
  void SetPageType(INT type) { page_type_ = type; }
  ULONG GetCreator() const { return creator_; }
  void SetCreator(ULONG creator) { creator_ = creator; }
  INT GetStatus() const { return status_; }
  void SetStatus(INT status) { status_ = status; }
  ULONG GetHost() const { return host_; }
  void SetHost(ULONG host) { host_ = host; }
  ULONG GetUser() const { return user_; }
  void SetUser(ULONG user) { user_ = user; }
  const std::string& GetDocumentPath() const { return document_path_; }
  void SetDocumentPath(const std::string& path) { document_path_ = path; }
  const std::string& GetUrl() const { return url_; }
  void SetUrl(const std::string& url) { url_ = url; }
  // The local member presents the page.
  bool IsPresenter() const { return host_ == user_; }

  // Keeps a non-empty text and applies every kept text when the page is ready.
  void QueuePageInfo(const char* text);
  // Applies the kept texts in the order they came, then forgets them.
  void FlushPageInfo();

 private:
  ULONG page_id_ = 0;
  INT page_type_ = 0;
  ULONG creator_ = 0;
  INT status_ = 0;
  ULONG host_ = 0;
  ULONG user_ = 0;
  std::string document_path_;
  std::string url_;
  std::vector<std::string> pending_;
};
