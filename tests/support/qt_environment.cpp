// One QApplication for the whole test program; windows and widgets need it to exist.
#include <QApplication>
#include <gtest/gtest.h>

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillory_tests";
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
