#include "Platform/htmlayout/Layout.h"

namespace Platform {
namespace Html {

// Windows of the client are pages without a browser's page margins; controls look like plain
// desktop controls until a page styles them. (Buttons do not centre their label: litehtml places
// centred text of a shrink-to-fit box in a narrow line as if the box had not shrunk.) State classes are written as the renderer's state
// attributes (see Css.h): [hl-checked] is :checked.
const char* MasterStyleSheet() {
  return R"CSS(
html { display: block; font-family: sans-serif; font-size: 12px; color: black; }
body { display: block; margin: 0; }
head, style, script, link, meta, base, title { display: none; }
address, article, aside, blockquote, center, dd, div, dl, dt, fieldset, figure, footer, form, h1, h2, h3, h4,
h5, h6, header, hr, main, nav, ol, p, pre, section, ul, options, option, frameset { display: block; }
li { display: list-item; }
ul, ol { margin: 0.5em 0; padding-left: 30px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
p { margin: 0 0 0.5em 0; }
h1 { font-size: 2em; font-weight: bold; margin: 0.5em 0; }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.5em 0; }
h3 { font-size: 1.17em; font-weight: bold; margin: 0.5em 0; }
h4, h5, h6 { font-weight: bold; margin: 0.5em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.85em; }
big { font-size: 1.2em; }
center { text-align: center; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
hr { border: 1px solid #a0a0a0; margin: 4px 0; height: 0; }
a[href] { color: #0b5cad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; border-collapse: separate; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
th { text-align: center; }
table > caption { display: table-caption; text-align: center; }
caption { display: block; }
button { display: inline-block; padding: 2px 8px; border: 1px solid #8c8c8c; border-radius: 2px;
         background-color: #e8e8e8; white-space: nowrap; }
button[hl-hover] { background-color: #f2f2f2; }
button[hl-pressed], button[hl-active] { background-color: #d0d0d0; }
button[hl-disabled] { color: #909090; }
input, textarea { display: inline-block; padding: 1px 3px; border: 1px solid #8c8c8c; background-color: white;
                  overflow: hidden; }
input { width: 120px; height: 16px; white-space: nowrap; }
textarea { width: 160px; height: 48px; white-space: pre-wrap; overflow: auto; }
input[type="hidden"] { display: none; }
input[type="checkbox"], input[type="radio"] { width: 11px; height: 11px; padding: 0; margin: 2px; }
input[type="radio"] { border-radius: 6px; }
input[type="checkbox"][hl-checked], input[type="radio"][hl-checked],
button[type="checkbox"][hl-checked], button[type="radio"][hl-checked] { background-color: #2f6fd0; color: white; }
input[type="button"], input[type="submit"], input[type="reset"] { width: auto; background-color: #e8e8e8; }
input[hl-disabled], textarea[hl-disabled] { background-color: #f0f0f0; color: #909090; }
select { display: inline-block; min-width: 80px; border: 1px solid #8c8c8c; background-color: white; }
widget { display: inline-block; }
widget[type="select"] { display: block; }
popup, menu { display: none; }
popup[hl-popup], menu[hl-popup] { display: block; position: absolute; z-index: 100; background-color: white;
                                  border: 1px solid #8c8c8c; padding: 2px; }
option[hl-current], option[hl-checked] { background-color: #cfe0f7; }
)CSS";
}

}  // namespace Html
}  // namespace Platform
