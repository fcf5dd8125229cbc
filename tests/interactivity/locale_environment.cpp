// Every interactivity test runs under a locale whose decimal separator is ",": stored and shown
// numbers must still use ".".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace {

class GermanLocale : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing (scripts/setup)";
    }
    void TearDown() override { setlocale(LC_ALL, "C"); }
};

const auto* g_env = ::testing::AddGlobalTestEnvironment(new GermanLocale);

}  // namespace

TEST(Locale, DecimalSeparatorIsAComma) { EXPECT_STREQ(localeconv()->decimal_point, ","); }
