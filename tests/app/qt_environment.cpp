// One Qt application for the whole test program, made before any window.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_app;
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const g_env = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
