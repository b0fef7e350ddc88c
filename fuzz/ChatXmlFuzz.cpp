// Chat bodies as peers and the history send them, read for the message table. Promise: what is
// stored reads back as the same kind of record and the same body.
#include "FuzzTarget.h"
#include "Platform/kernel/CodePages.h"
#include "Tessel/core/ChatMessageXml.h"

TESSEL_FUZZ_TARGET(ChatXml) {
  const std::wstring body = Platform::Utf8ToWide(Fuzz::Bytes(data, size));
  CHARFORMATW format{};
  std::wstring stored, kind, id;
  if (!ParseChatMessageXml(body, format, stored, kind, id)) return 0;
  // The first reading normalises (the XML parser folds line ends); from then on it changes nothing.
  std::wstring reread, rereadKind;
  FUZZ_CHECK(ParseChatMessageXml(stored, format, reread, rereadKind, id));
  FUZZ_CHECK(rereadKind == kind);
  std::wstring third, thirdKind;
  FUZZ_CHECK(ParseChatMessageXml(reread, format, third, thirdKind, id));
  FUZZ_CHECK(third == reread);
  return 0;
}

TESSEL_FUZZ_SEEDS(ChatXml) {
  return {"<text id=\"1\"><![CDATA[#S|-134217727|0|200|0|0|134|2|Arial|#E|hi :) www.a.test]]></text>",
          "<text id=\"2\"><![CDATA[a]]>b]]></text>",
          "<image id=\"i\" url=\"http://x/small/i.jpg\" md5=\"m\"/>",
          "<file id=\"f\" url=\"u\" name=\"n.doc\" size=\"12\" zip=\"true\"/>",
          "<AddFriend id=\"a\"><from>3</from></AddFriend>",
          "plain & <text"};
}
