// The HTML engine of the windows: a client page loaded, laid out and rendered to PNG against a
// trivial page, and generated lists of 100, 1 000 and 10 000 items, whose cost per item must stay
// about the same as the page grows (the ratio of the larger page's items per second to the
// smaller one's stays near 1).
#include <string>

#include "Platform/htmlayout/Snapshot.h"
#include "Platform/kernel/CodePages.h"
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
  Bench::Note(std::string("html: ") + kClientPage + " and the lists rendered at 500x600 to PNG; the list rows are items "
              "per second, so a ratio near 1 is linear growth");
}

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv, "Html", RegisterMeasures); }
