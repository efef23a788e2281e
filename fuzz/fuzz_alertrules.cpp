// Alert rules and the numbers they read: any rule text is taken or refused with a reason,
// any pair of texts gets an answer, and an unchanged text never alerts but by a number.
//
// The input is six texts apart by NUL: the appears and disappears patterns, AlertOn, the
// number rule, the previous text and the current one.
#include "fuzzcheck.h"

#include "page/alertrules.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

using pw::page::AlertRules;
using pw::page::NumberCondition;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts = input.split('\0');
    while (parts.size() < 6)
        parts.append(QByteArray());
    QStringList texts;
    for (const QByteArray &part : std::as_const(parts))
        texts.append(QString::fromUtf8(part));

    for (const QString &text : std::as_const(texts)) {
        if (const std::optional<double> n = pw::page::firstNumber(text)) {
            FUZZ_CHECK(std::isfinite(*n));
            FUZZ_CHECK(std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }));
        }
        QString error;
        const std::optional<NumberCondition> condition = NumberCondition::parse(text, &error);
        FUZZ_CHECK(condition.has_value() == error.isEmpty());
    }

    const AlertRules rules = AlertRules::compile({texts[0]}, {texts[1]}, texts[2], texts[3]);
    for (const AlertRules::Problem &problem : rules.problems())
        FUZZ_CHECK(!problem.reason.isEmpty());
    const pw::page::AlertDecision d = rules.decide(texts[4], texts[5]);
    FUZZ_CHECK(d.alert == !d.held.isEmpty());
    FUZZ_CHECK(d.alert || !d.notHeld.isEmpty());
    if (!rules.hasNumberRule()) {
        // Nothing appears, disappears, is added or removed between a text and itself.
        FUZZ_CHECK(rules.decide(texts[4], texts[4]).alert == rules.isEmpty());
    }
    return 0;
}
