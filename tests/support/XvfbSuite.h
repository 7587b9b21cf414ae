#pragma once
// One X server for all the windowed tests of a suite: started before the suite's first test,
// stopped after its last. Without Xvfb on PATH the suite's tests are skipped with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include "support/Xvfb.h"

namespace support {

template <class Suite>
class XvfbSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!FindOnPath("Xvfb").empty()) server_ = new Xvfb(1280, 720);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "Xvfb is not on PATH: the windowed runs are skipped";
    ASSERT_TRUE(server_->ok()) << server_->error();
  }
  // True when the test may go on: a server is up.
  bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }
  // The game's application in a `width` x `height` window on the suite's server, saving to
  // `dataDir`, its platform set up (null, with a failure, where that fails).
  static std::unique_ptr<engine::Application> OpenWindow(int width, int height,
                                                         const std::filesystem::path& dataDir) {
    UseServer(*server_);
    engine::Log::SetQuiet(true);
    engine::AppOptions o;
    o.width = width;
    o.height = height;
    o.dataDir = dataDir;
    auto app = std::make_unique<engine::Application>(o);
    if (!app->SetUpPlatform()) {
      ADD_FAILURE() << "the window's platform did not come up";
      return nullptr;
    }
    return app;
  }

  static inline Xvfb* server_ = nullptr;
};

}  // namespace support
