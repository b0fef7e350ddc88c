// The HTML engine of the windows: a client page loaded, laid out and rendered to PNG against a
// trivial page, and generated lists of 100, 1 000 and 10 000 items, whose cost per item must stay
// about the same as the page grows (the ratio of the larger page's items per second to the
// smaller one's stays near 1); and messages appended to a conversation's list of 100 and of
// 10 000 items, the oldest taken out as the list keeps its limit, whose rate must not fall as the
// conversation grows.
#include <map>
#include <memory>
#include <string>

#include "Platform/htmlayout/Dom.h"
#include "Platform/htmlayout/HTMLayout.h"
#include "Platform/htmlayout/Snapshot.h"
#include "Platform/htmlayout/WindowApi.h"
#include "Platform/kernel/CodePages.h"
#include "Platform/user/User.h"
#include "support/BenchHarness.h"
#include "support/TestSupport.h"

namespace {

const char kClientPage[] = "richchat.htm";

Platform::Html::PageSnapshot PageOf(const std::string& html, const std::string& base) {
  Platform::Html::PageSnapshot page;
  page.html = html;
  page.baseUrl = Platform::Utf8ToWide("file://" + base);
  page.width = 500;
  page.height = 600;
  return page;
}

std::string ListPage(int items) {
  std::string html =
      "<html><head><style>li { padding: 2px 4px; border-bottom: 1px solid #ddd; } li.on { color: #06c; }"
      " .name { font-weight: bold; } .note { color: #888; }</style></head><body><ul>";
  for (int i = 0; i < items; ++i) {
    html += std::string("<li class=\"") + (i % 3 ? "off" : "on") + "\"><span class=\"name\">Contact " +
            std::to_string(i) + "</span> <span class=\"note\">at work, back at ten</span></li>";
  }
  return html + "</ul></body></html>";
}

// Renders the page once per iteration; `items` is what a second counts.
void Render(benchmark::State& st, const Platform::Html::PageSnapshot& page, int items) {
  const std::wstring out = Platform::Utf8ToWide(TestEnv::Root() + "/tmp/page.png");
  for (auto _ : st) {
    if (!Platform::Html::RenderPageToPng(page, out)) return st.SkipWithError("the page did not render");
  }
  st.SetItemsProcessed(st.iterations() * items);
}

const char kConversationPage[] = R"HTML(<html><head><style>
  #message { display: block; height: 300px; overflow: hidden; overflow-y: auto; }
  #message > option { display: block; padding: 6px 16px 2px 16px; }
  .message { display: inline-block; max-width: 300px; padding: 6px 10px; border: 1px solid #ccc; }
  .head { display: block; color: #888; font-size: 11px; }
</style></head><body style="margin:0"><widget type="message" id="message"></widget></body></html>)HTML";

// A conversation window whose list holds `items` messages; it lives to the end of the program,
// so that the rounds do not fill it again.
class Conversation {
 public:
  explicit Conversation(int items) {
    window_ = CreateWindowExW(0, HTMLayoutClassNameW(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                              nullptr, nullptr);
    HTMLayoutLoadHtml(window_, reinterpret_cast<const BYTE*>(kConversationPage), sizeof kConversationPage - 1);
    list_ = htmlayout::dom::element::root_element(window_).find_first("[id='message']");
    while (next_ < items) Append();
  }
  bool Ready() const { return static_cast<bool>(list_); }
  // One message in, as the conversation control appends it, the oldest out past the limit.
  void AppendAtLimit() {
    Append();
    list_.child(0).destroy();
  }

 private:
  void Append() {
    using htmlayout::dom::element;
    element item = element::create("option");
    element text = element::create("div", (L"Message number " + std::to_wstring(next_++)).c_str());
    text.set_attribute("class", L"message");
    item.append(text);
    element head = element::create("div", L"Ann 12:00");
    head.set_attribute("class", L"head");
    item.append(head);
    list_.append(item);
    item.scroll_to_view();
    list_.update();
  }

  HWND window_ = nullptr;
  htmlayout::dom::element list_;
  int next_ = 0;
};

Conversation& ConversationOf(int items) {
  static std::map<int, std::unique_ptr<Conversation>> windows;
  std::unique_ptr<Conversation>& window = windows[items];
  if (!window) window.reset(new Conversation(items));
  return *window;
}

void AppendMessages(benchmark::State& st, int items) {
  Conversation& conversation = ConversationOf(items);
  if (!conversation.Ready()) return st.SkipWithError("the conversation page did not load");
  for (auto _ : st) conversation.AppendAtLimit();
  st.SetItemsProcessed(st.iterations());
}

void RegisterMeasures() {
  const std::string res = TestEnv::SourceDir() + "/Impl/Tessel/res/";
  const auto client = PageOf(TestEnv::ReadFile(res + kClientPage), res + kClientPage);
  const auto trivial = PageOf("<html><body><p>Hello</p></body></html>", res + "trivial.htm");
  Bench::Add({"html_client_page_vs_trivial", [=](benchmark::State& st) { Render(st, client, 1); },
              [=](benchmark::State& st) { Render(st, trivial, 1); }, "ms"});
  const auto list100 = PageOf(ListPage(100), res + "list.htm");
  const auto list1000 = PageOf(ListPage(1000), res + "list.htm");
  const auto list10000 = PageOf(ListPage(10000), res + "list.htm");
  const Bench::Goal linear{Bench::Goal::AtLeast, 0.67};
  Bench::Add({"html_list_1000_vs_100_per_item", [=](benchmark::State& st) { Render(st, list1000, 1000); },
              [=](benchmark::State& st) { Render(st, list100, 100); }, "/s", linear});
  Bench::Add({"html_list_10000_vs_1000_per_item", [=](benchmark::State& st) { Render(st, list10000, 10000); },
              [=](benchmark::State& st) { Render(st, list1000, 1000); }, "/s", linear, 1});
  const int longest = Bench::Smoke() ? 1000 : 10000;
  Bench::Add({"html_append_10000_vs_100_items", [=](benchmark::State& st) { AppendMessages(st, longest); },
              [=](benchmark::State& st) { AppendMessages(st, 100); }, "/s", linear});
  Bench::Note(std::string("html: ") + kClientPage + " and the lists rendered at 500x600 to PNG; the list rows are items "
              "per second, so a ratio near 1 is linear growth; the append row is messages appended per second to a "
              "conversation of 10 000 items against one of 100, near 1 when the cost of one does not grow with it");
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "Html", RegisterMeasures); }
