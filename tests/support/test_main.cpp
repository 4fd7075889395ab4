// The main of every test program. A test that skips says why; under CI
// (CI set to anything but "", "0" or "false") a skipped test fails the run,
// since a run that skips what it cannot do would go green untested.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "0") != 0 && std::strcmp(ci, "false") != 0;
}

// Stands in for the default printer under CI: a skip is shown as a failure,
// and the summary no longer reads as skipped (CTest would not count it).
class SkipsFailUnderCi : public testing::EmptyTestEventListener {
  public:
    explicit SkipsFailUnderCi(testing::TestEventListener* printer) : printer_(printer) {}

    int skipped() const { return skipped_; }

    void OnTestProgramStart(const testing::UnitTest& u) override {
        printer_->OnTestProgramStart(u);
    }
    void OnTestIterationStart(const testing::UnitTest& u, int i) override {
        printer_->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& u) override {
        printer_->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& u) override {
        printer_->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const testing::TestSuite& s) override { printer_->OnTestSuiteStart(s); }
    void OnTestStart(const testing::TestInfo& t) override { printer_->OnTestStart(t); }
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.skipped()) {
            printer_->OnTestPartResult(result);
            return;
        }
        std::printf("%s:%d: Failure\nSkipped, and CI runs every test: %s\n",
                    result.file_name() ? result.file_name() : "?", result.line_number(),
                    result.message());
        std::fflush(stdout);
    }
    void OnTestEnd(const testing::TestInfo& t) override {
        if (!t.result()->Skipped()) {
            printer_->OnTestEnd(t);
            return;
        }
        ++skipped_;
        std::printf("[  FAILED  ] %s.%s (skipped under CI)\n", t.test_suite_name(), t.name());
        std::fflush(stdout);
    }
    void OnTestSuiteEnd(const testing::TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const testing::UnitTest& u) override {
        printer_->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const testing::UnitTest& u) override {
        printer_->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const testing::UnitTest& u, int i) override {
        if (skipped_ == 0) {
            printer_->OnTestIterationEnd(u, i);
            return;
        }
        std::printf("[  FAILED  ] %d test(s) skipped under CI: give the run what they need "
                    "(see the messages above)\n",
                    skipped_);
        std::fflush(stdout);
    }
    void OnTestProgramEnd(const testing::UnitTest& u) override { printer_->OnTestProgramEnd(u); }

  private:
    std::unique_ptr<testing::TestEventListener> printer_;
    int skipped_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    SkipsFailUnderCi* ci = nullptr;
    if (underCi()) {
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        testing::TestEventListener* printer = listeners.default_result_printer();
        if (printer)
            listeners.Release(printer);
        else
            printer = new testing::EmptyTestEventListener;
        ci = new SkipsFailUnderCi(printer);
        listeners.Append(ci);
    }
    const int result = RUN_ALL_TESTS();
    return ci && ci->skipped() > 0 ? 1 : result;
}
