/*
 * Checks that properCase capitalises the first letter of each word and lowers the rest, and that
 * signOnRefusal returns the German refusal text for a single letter, blank input or the
 * placeholder name, and nothing for acceptable names.
 */
#include "signon.h"

#include <gtest/gtest.h>

#include <optional>

using namespace wk;

TEST(SignOn, ProperCaseAndRefusals)
{
    EXPECT_EQ(properCase("anna maria"), QStringLiteral("Anna Maria"));
    EXPECT_EQ(properCase("dein vorname"), QStringLiteral("Dein Vorname"));
    // Double spaces survive unchanged, and umlauts are lowered and raised like plain letters.
    EXPECT_EQ(properCase("jÖRG  özil"), QStringLiteral("Jörg  Özil"));

    struct Case {
        const char* typed;
        std::optional<QString> refusal;
    } cases[] = {
        {"Anna Maria", std::nullopt},
        {"Jo", std::nullopt},
        {"A", QStringLiteral("A ist sicher nicht dein Name!")},
        {"Dein Vorname", QStringLiteral("Du hast sicher einen Namen!")},
        {"   ", QStringLiteral("Du hast sicher einen Namen!")},
        {"", QStringLiteral("Du hast sicher einen Namen!")},
    };
    // Streaming the typed text names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(signOnRefusal(QString::fromUtf8(c.typed)), c.refusal) << c.typed;
}
