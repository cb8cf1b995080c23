#include "report/message_number.h"
#include "settings/catalogue.h"

#include <gtest/gtest.h>

namespace corvalen {
namespace {

// What the store holds (hand-edited files included) and the number offered for it.
TEST(MessageNumberTest, TheNumberAfterTheLastIsOffered) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "1"}, {"41", "42"}, {"abc", "1"}, {"-5", "1"}, {"2147483647", "2147483648"}};
    for (const auto& [stored, offered] : cases) {
        platform::MemorySettingsStore store;
        ASSERT_TRUE(
            store.save(QStringLiteral("Report"), QStringLiteral("LastMessageNumber"), QLatin1String(stored)));
        EXPECT_EQ(report::nextMessageNumber(store), QLatin1String(offered)) << stored;
    }
}

// Only a whole number typed into the box is counted on from; other text keeps the last number.
TEST(MessageNumberTest, OnlyAWholeNumberIsKeptAsTheLast) {
    const std::pair<const char*, const char*> cases[] = {{"7", "8"},          {" 12 ", "13"}, {"012", "13"},
                                                         {"12A", "42"},       {"", "42"},     {"-3", "42"},
                                                         {"1234567890", "42"}};
    for (const auto& [typed, offered] : cases) {
        platform::MemorySettingsStore store;
        ASSERT_TRUE(settings::write(store, settings::kReportLastMessageNumber, 41));
        ASSERT_TRUE(report::rememberMessageNumber(store, QLatin1String(typed)));
        EXPECT_EQ(report::nextMessageNumber(store), QLatin1String(offered)) << '"' << typed << '"';
    }
}

} // namespace
} // namespace corvalen
