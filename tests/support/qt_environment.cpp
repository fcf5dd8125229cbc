// One QApplication for the whole test program; windows and widgets need it to exist. The numbers
// of the process locale use a decimal comma, as for a person whose desktop is set so: what the
// program shows and reads must still use ".".
#include <QApplication>
#include <gtest/gtest.h>

#include <clocale>

namespace {

class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillory_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing (scripts/setup)";
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_app;
        setlocale(LC_NUMERIC, "C");
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const g_env = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
