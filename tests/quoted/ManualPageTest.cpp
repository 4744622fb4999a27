// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page lists the options and settings the gateway takes: every one of GatewayOptions
// (the registry's rows among them) in the synopsis, under OPTIONS and, by its settings key,
// under FILES; and none that the gateway does not know.
#include "quoted/server/GatewaySettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <string>

namespace {

QString ManualPage() {
    QFile file(QStringLiteral(VELMORA_MANUAL_PAGE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << VELMORA_MANUAL_PAGE;
    return QString::fromUtf8(file.readAll());
}

// The text of the section named Name (from ".SH Name" to the next ".SH").
QString Section(const QString &page, const QString &name) {
    const qsizetype start = page.indexOf(QStringLiteral(".SH ") + name + u'\n');
    if (start < 0)
        return {};
    const qsizetype end = page.indexOf(QStringLiteral("\n.SH "), start + 1);
    return page.mid(start, end < 0 ? -1 : end - start);
}

// Names sorted and without repeats, as one text a failure shows.
std::string Listed(QStringList names) {
    names.sort();
    names.removeDuplicates();
    return names.join(u' ').toStdString();
}

// The first captured group of every match of Pattern in Text, its backslashes dropped.
std::string Captured(const QString &text, const QString &pattern) {
    QStringList found;
    for (auto it = QRegularExpression(pattern, QRegularExpression::MultilineOption).globalMatch(text); it.hasNext();)
        found << it.next().captured(1).remove(u'\\');
    return Listed(found);
}

TEST(ManualPageTest, shouldListEveryOptionAndSettingOfTheGatewayAndNoOther) {
    QStringList optionList, keyList;
    for (const TGatewayOption &option : GatewayOptions()) {
        optionList << option.Option;
        keyList << option.SettingsKey;
    }
    const std::string options = Listed(optionList), keys = Listed(keyList);
    const QString page = ManualPage();
    // ".RB [ \-\-tencent\-url" in the synopsis.
    EXPECT_EQ(Captured(Section(page, QStringLiteral("SYNOPSIS")), QStringLiteral(R"(^\.RB \[ \\-\\-(\S+))")), options);
    // ".BI \-\-tencent\-url " URL" "\fR, \fP\-\-sina\-url " URL ..." under OPTIONS.
    EXPECT_EQ(Captured(Section(page, QStringLiteral("OPTIONS")), QStringLiteral(R"(\\-\\-((?:[a-z]|\\-)+)\b)")),
              options);
    // ".BR TencentUrl ," or ".B SourceTimeout" under FILES, after the group's name.
    const QString files = Section(page, QStringLiteral("FILES"));
    EXPECT_EQ(Captured(files.mid(files.indexOf(QStringLiteral("[Gateway]"))), QStringLiteral(R"(^\.BR? (\w+))")), keys);
}

} // namespace
