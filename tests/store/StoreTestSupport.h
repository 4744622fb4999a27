// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/uXMLControl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

// Helpers for store tests that work on real list files in a temporary folder.

QByteArray ReadBytes(const QString &path);
// Writes `text` as a Windows program would: GB18030 bytes (GB2312 where it can), no BOM.
void WriteGbFile(const QString &path, const QString &text);
// Writes `bytes` as they are.
void WriteBytes(const QString &path, const QByteArray &bytes);
// Replaces the file at `path` as another program saving it would: `bytes` go to a new file
// beside it, which is renamed over it.
void ReplaceFile(const QString &path, const QByteArray &bytes);
// The file decoded as GB18030.
QString ReadGbFile(const QString &path);

// An attribute of the first element named `element` anywhere under the root, read with pugixml
// independently of the store; nothing when the element or attribute is absent.
std::optional<QString> FileAttribute(const QString &path, const QString &element,
                                     const QString &attribute);
// The attribute names of the element, in file order; nothing when the element is absent.
std::optional<QStringList> FileAttributeNames(const QString &path, const QString &element);
// Whether the file is well-formed XML by xmllint (--noout, no network).
bool PassesXmllint(const QString &path);

// `text` with the attribute `attribute` of the element `element` (its start tag on one line) set
// to `value`, appended when missing, or removed when `value` is nothing.
QString WithAttribute(QString text, const QString &element, const QString &attribute,
                      const std::optional<QString> &value);
// `text` without the lines of the elements Stock<first> to Stock<last>.
QString WithoutStockLines(QString text, int first, int last);

// The fields of two records, compared one by one.
void ExpectSameStock(const TStockInfo &actual, const TStockInfo &expected);

// `chattr +i` / `chattr -i`; false when the file system or the user cannot.
bool SetImmutable(const QString &path, bool on);

// A temporary folder holding the default list file, and a recorder of the store's messages.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The default list file's text.
    QString DefaultText() const;
    // The default list file's text with `from` replaced by `to` (exactly once).
    QString DefaultTextWith(const QString &from, const QString &to) const;
    // A store on m_path after LoadAll.
    std::unique_ptr<TLocalSetInfo> LoadedStore();
    // The records of the default file, as LoadAll reads them.
    std::array<TStockInfo, MaxStocks> DefaultStocks();

    QTemporaryDir m_dir;
    QString m_path;          // the list file, written by the store as the default file
    QByteArray m_defaultBytes;
    QStringList m_messages;  // what the store showed
};
