// The chat page with the items the message list shows, in the markup the chat control builds.
#include "Gallery.h"

namespace {

using htmlayout::dom::element;

const char kItems[] = R"HTML(
<option member_id="7"><div class="content"><div class="avatar" style="background-image:url(user_logo.png)"></div>
  <div class="message" uuid="m1" type="message"><div class="text" dir="ltr">Hi Ann, are you coming to the class today?</div></div></div>
  <div class="head"><div class="name" dir="ltr">Bob</div><div class="date" dir="ltr">26-12-27 09:12:04</div></div></option>
<option member_id="5"><div class="content" dir="rtl"><div class="avatar" style="background-image:url(user_logo.png)"></div>
  <div class="message" uuid="m2" type="message"><div class="text" dir="ltr">Yes! I will bring the slides. 我们十点见。</div></div></div>
  <div class="head" dir="rtl"><div class="name" dir="ltr">Ann</div><div class="date" dir="ltr">26-12-27 09:12:31</div></div></option>
<option><div class="content"><div class="notify" type="info" dir="ltr">09:13:02 | Bob is busy.</div></div></option>
<option member_id="7"><div class="content"><div class="avatar" style="background-image:url(user_logo.png)"></div>
  <div class="message" name="file_1" type="file" uuid="f1" file_name="homework.pdf">
    <div class="tag" dir="ltr"><img class="shell-icon" filename="homework.pdf" dir="ltr"><div class="title" dir="ltr">homework.pdf (48213)</div></div>
    <div class="loading"><div class="icon"></div><div class="text"></div></div></div></div>
  <div class="head"><div class="name" dir="ltr">Bob</div><div class="date" dir="ltr">26-12-27 09:14:10</div></div></option>
<option member_id="5"><div class="content" dir="rtl"><div class="avatar" style="background-image:url(user_logo.png)"></div>
  <div class="message" name="image_1" type="image" uuid="i1">
    <div class="tag" dir="ltr"><div class="image" dir="ltr" style="background-image:url(CAMERA_L.png)"></div></div></div></div>
  <div class="head" dir="rtl"><div class="name" dir="ltr">Ann</div><div class="date" dir="ltr">26-12-27 09:15:44</div></div></option>
)HTML";

void Fill(element root, bool items, const wchar_t* alert) {
  if (items) root.find_first("[id='message']").set_html(kItems);
  root.find_first("[id='SELECT_USER']").find_first("caption").set_text(L"Bob");
  if (alert) {
    element box = root.find_first("[id='box-alert']");
    box.set_text(alert);
    box.set_style_attribute("display", L"block");
  }
}

Gallery::State Chat(const char* state, bool items, const wchar_t* alert = nullptr) {
  return {state, [items, alert] {
            return Gallery::OpenPage(L"richchat.htm", 480, 0, [items, alert](element root) { Fill(root, items, alert); });
          }};
}

const bool registered = Gallery::Register({"richchat", {
    Chat("empty", false),
    Chat("conversation", true),
    Chat("alert", true, L"Bob is offline: messages reach him when he logs in."),
}});

}  // namespace
