// The small platform services: notices, analytics, addresses and what the game asks about the
// machine.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppInfo.h"
#include "engine/services/PlatformHelper.h"
#include "support/Harness.h"

namespace {
using engine::AddressOpener;
using engine::Draw2D;
using engine::PlatformHelper;

// Steps one frame and returns what it drew at the toast's order. The step also ages the toast by
// 1/60 s.
std::vector<Draw2D::Command> ToastDrawn(support::Harness& h) {
  Draw2D::Clear();
  h.Step();
  std::vector<Draw2D::Command> out;
  for (const auto& c : Draw2D::Commands())
    if (c.order == PlatformHelper::kOrder) out.push_back(c);
  return out;
}

TEST(PlatformHelper, ToastShowsForAboutTwoSecondsAtTheBottomCentreAndFades) {
  support::Harness h;
  h.BuildScene("Menu", [](engine::Scene& s) { s.CreateObject("Menu"); });
  PlatformHelper::showToast("No Video is Availble, Please Try Later.");
  h.StepSeconds(0.5);
  const auto drawn = ToastDrawn(h);
  const auto text = std::find_if(drawn.begin(), drawn.end(), [](const Draw2D::Command& c) {
    return c.kind == Draw2D::Command::kText;
  });
  // Asserted rather than expected, because the lines below read through the iterator and an end
  // iterator must not be dereferenced.
  ASSERT_NE(text, drawn.end());
  EXPECT_EQ(text->text, "No Video is Availble, Please Try Later.");
  EXPECT_EQ(text->color.a, 1);
  EXPECT_NEAR(text->rect.center().x, 640, 1);
  // Y grows upwards from the bottom edge, so a small value puts the text low on the screen.
  EXPECT_LT(text->rect.y, 200);
  EXPECT_LT(drawn.front().color.r, 0.2f) << "a dark box under white text";

  // The toast is now about 1.82 s old, inside its fade: no longer opaque, not yet gone. A further
  // 0.3 s brings it to about 2.12 s, past its end.
  h.StepSeconds(1.3);
  const float fading = PlatformHelper::Instance()->toastAlpha();
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
  h.StepSeconds(0.3);
  EXPECT_TRUE(ToastDrawn(h).empty());
  // The last text stays readable after the toast has left the screen.
  EXPECT_EQ(PlatformHelper::LastToast(), "No Video is Availble, Please Try Later.");

  PlatformHelper::showToast("first");
  h.StepSeconds(1.5);
  PlatformHelper::showToast("second");  // replaces, with a fresh two seconds
  // Three seconds after the first toast its own time would be over, but the second is 1.5 s old
  // and must still be drawn.
  h.StepSeconds(1.5);
  const auto again = ToastDrawn(h);
  ASSERT_FALSE(again.empty());
  // The text is the last command because it is drawn over its box.
  EXPECT_EQ(again.back().text, "second");
}

TEST(Analytics, DesignEventsAreKeptAndAppendedOneJsonObjectPerLine) {
  support::TempDir data;
  // Matches a UTC time with exactly three digits of milliseconds, such as
  // 2001-02-03T04:05:06.789Z.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  {
    support::HarnessOptions o;
    o.dataDir = data.path();
    support::Harness h(o);
    engine::Analytics::DesignEvent("User_Started_3");
    engine::Analytics::DesignEvent("");
    // A quote and a newline have to be escaped in the file. Written raw, the newline would split
    // the object over two lines and break the format.
    engine::Analytics::DesignEvent("odd \"name\"\nwith a newline");
    const auto& events = engine::Analytics::Instance()->Events();
    // The middle one of the three calls is not kept, so two events remain.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "User_Started_3");
    EXPECT_TRUE(std::regex_match(events[0].time, utc)) << events[0].time;
  }
  {
    support::HarnessOptions o;
    o.dataDir = data.path();
    support::Harness h(o);  // a second run on the same data folder adds to the file
    engine::Analytics::DesignEvent("Level_Selection_Screen");
  }
  std::ifstream in(data.path() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // Parsing line by line is itself a check: parse throws on a line that is not a complete JSON
  // value, such as half an object.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Two events from the first run and one from the second. A file rewritten at start would hold
  // just one line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "User_Started_3");
  EXPECT_EQ(lines[1]["name"], "odd \"name\"\nwith a newline");
  EXPECT_EQ(lines[2]["name"], "Level_Selection_Screen");
  for (const auto& l : lines)
    EXPECT_TRUE(std::regex_match(l["time"].get<std::string>(), utc)) << l.dump();
}

TEST(AddressOpener, OnlyWellFormedWebAndMailAddressesAreAccepted) {
  // The scheme may be in capitals, and characters such as $, ; and ' pass although a shell would
  // treat them specially, because they are legal in a web address.
  const char* accepted[] = {
      "https://tallgrass.example/rate/com.tallgrass.hunt",
      "HTTP://tallgrass.example",
      "https://tallgrass.example/a?b=1&c=$x;d='e'(f)",
      "mailto:support@tallgrass.example?subject=Issues%20With&body=Hi",
  };
  // These cover characters not allowed in an address, a percent sign without two hex digits, other
  // schemes, a missing host or missing slashes, a host that starts with a hyphen, and text that
  // looks like a command-line option.
  const char* refused[] = {
      "",
      "https://tallgrass.example/`reboot`",
      "https://tallgrass.example/a|cat",
      "https://tallgrass.example/a b",
      "https://tallgrass.example/\"quoted\"",
      "https://tallgrass.example/a<b>",
      "https://tallgrass.example/a\nb",
      "https://tallgrass.example/\x7f",
      "https://tallgrass.example/caf\xC3\xA9",
      "https://tallgrass.example/100%",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://tallgrass.example",
      "--help",
      "https://",
      "https:tallgrass.example",
      "https://-x.example",
      "mailto:",
  };
  for (const char* url : accepted) EXPECT_EQ(AddressOpener::Refusal(url), "") << url;
  for (const char* url : refused) EXPECT_NE(AddressOpener::Refusal(url), "") << url;

  support::Harness h;  // headless: nothing is started
  // The list is static and may hold addresses from earlier tests.
  AddressOpener::ClearOpened();
  engine::Log::StartCapture();
  // Headless, an accepted address still counts as opened: the call returns true, logs what it
  // would do and records the address.
  EXPECT_TRUE(AddressOpener::OpenAddress(accepted[0]));
  EXPECT_FALSE(AddressOpener::OpenAddress("https://tallgrass.example/;`id`"));
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find(std::string("open address: would open ") + accepted[0]), std::string::npos)
      << log;
  EXPECT_NE(log.find("open address: refused \"https://tallgrass.example/;`id`\""),
            std::string::npos)
      << log;
  // The refused address was logged but must not appear in the record.
  EXPECT_EQ(AddressOpener::Opened(), std::vector<std::string>{accepted[0]});
}

// A windowed run starts the opener with the address as its one argument, untouched by any shell.
TEST(AddressOpener, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
  support::Harness h;
  // Nothing here needs a window; clearing the flag is enough to make the opener start a real
  // process.
  h.runtime().headless = false;
  const auto script = h.dataDir() / "opener.sh";
  const auto record = h.dataDir() / "args.txt";
  {
    std::ofstream s(script);
    // The script writes its argument count and first argument on separate lines to a temporary
    // name, then renames it. The rename makes the record appear complete, so the waiting loop
    // cannot read a half-written file.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".tmp\"\nmv \""
      << record.string() << ".tmp\" \"" << record.string() << "\"\n";
  }
  // The inner scope has closed the stream by now. Linux refuses to execute a file that is still
  // open for writing.
  chmod(script.c_str(), 0755);
  AddressOpener::SetProgram(script.string());
  // A shell would expand $HOME, split at the semicolon and strip the quotes, so an unchanged
  // argument proves that none handled it.
  const std::string url = "https://tallgrass.example/a?b=1&c=$HOME;d='e'(f)";
  EXPECT_TRUE(AddressOpener::OpenAddress(url));
  // The script may still be running when OpenAddress returns, so this polls for up to two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);

  // A program that cannot be started has to show in the return value and the log, not go
  // unnoticed.
  AddressOpener::SetProgram((h.dataDir() / "no-such-opener").string());
  engine::Log::StartCapture();
  EXPECT_FALSE(AddressOpener::OpenAddress(url));
  EXPECT_NE(engine::Log::StopCapture().find("open address: cannot start"), std::string::npos);
  // The program name is static, so it is set back for later tests, and the harness gets its
  // headless flag back before it is torn down.
  AddressOpener::SetProgram("xdg-open");
  h.runtime().headless = true;
}

TEST(AppInfo, NamesAndReachability) {
  EXPECT_EQ(engine::AppInfo::productName(), "Tallgrass");
  EXPECT_EQ(engine::AppInfo::platformName(), "Linux");
  EXPECT_FALSE(engine::AppInfo::identifier().empty());

  using I = engine::AppInfo::Interface;
  // An interface counts as a way out when it is up, is not loopback and has an IPv4 or IPv6
  // address. Each case below lacks one of these until the last two, where a single good interface
  // is enough.
  const unsigned up = IFF_UP | IFF_RUNNING;
  const std::pair<std::vector<I>, bool> cases[] = {
      {{}, false},
      {{{up | IFF_LOOPBACK, AF_INET}, {up | IFF_LOOPBACK, AF_INET6}}, false},
      {{{IFF_BROADCAST, AF_INET}}, false},  // down
      {{{up, AF_PACKET}, {up, 0}}, false},  // link layer only, no address
      {{{up | IFF_LOOPBACK, AF_INET}, {up, AF_INET6}}, true},
      {{{up, AF_INET}}, true},
  };
  for (const auto& [interfaces, reachable] : cases)
    EXPECT_EQ(engine::AppInfo::AnyRoutable(interfaces), reachable)
        << interfaces.size() << " interfaces";
}

}  // namespace
