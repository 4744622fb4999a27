// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/RefreshSummary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QString Server = QStringLiteral("http://127.0.0.1:8765");
const QString ListFile = QStringLiteral("/home/u/QZ_Info.XML");
const QString Reason = QStringLiteral("行情服务器没有及时应答");

struct SummaryRow {
    const char *name;
    TRefreshOutcome outcome;
    int requests;
    int failures;
    int applied; // of 3 warrants
    const char *abortReason;
    const char *text;
};

class RefreshSummaryTest : public testing::TestWithParam<SummaryRow> {};

TEST_P(RefreshSummaryTest, saysHowTheRefreshEndedAndWhatItKept) {
    const SummaryRow &row = GetParam();
    const TRefreshCounts counts{row.requests, row.failures, QStringLiteral("580000.ss"), Reason, row.applied, 3};
    EXPECT_EQ(RefreshSummaryText(row.outcome, counts, Server, ListFile, QString::fromUtf8(row.abortReason)).toStdString(),
              row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RefreshSummaryTest,
    testing::Values(
        SummaryRow{"NothingSent", TRefreshOutcome::Completed, 0, 0, 3, "",
                   "实盘数据已更新：没有发送请求（行情服务器 http://127.0.0.1:8765）"},
        SummaryRow{"AllSucceed", TRefreshOutcome::Completed, 6, 0, 3, "",
                   "实盘数据已更新：6 次请求全部成功（行情服务器 http://127.0.0.1:8765）"},
        SummaryRow{"SomeFail", TRefreshOutcome::Completed, 6, 2, 3, "",
                   "实盘数据部分更新：6 次请求中 2 次失败，未更新的价格保持原值；第一次失败的是 580000.ss：行情服务器没有及时应答"},
        SummaryRow{"AllFail", TRefreshOutcome::Completed, 6, 6, 3, "",
                   "实盘数据未更新：6 次请求全部失败，价格保持原值；第一次失败的是 580000.ss：行情服务器没有及时应答"},
        SummaryRow{"StoppedAfterAll", TRefreshOutcome::Stopped, 6, 0, 3, "",
                   "实盘数据获取已停止：6 次请求全部成功（行情服务器 http://127.0.0.1:8765）"},
        SummaryRow{"StoppedEarly", TRefreshOutcome::Stopped, 2, 0, 1, "",
                   "实盘数据获取已停止：2 次请求全部成功（行情服务器 http://127.0.0.1:8765）；未更新的价格保持原值"},
        SummaryRow{"StoppedBeforeAnyRequest", TRefreshOutcome::Stopped, 0, 0, 0, "",
                   "实盘数据获取已停止：没有发送请求（行情服务器 http://127.0.0.1:8765）；未更新的价格保持原值"},
        SummaryRow{"StoppedWithAFailure", TRefreshOutcome::Stopped, 2, 1, 0, "",
                   "实盘数据获取已停止：2 次请求中 1 次失败，第一次失败的是 580000.ss：行情服务器没有及时应答；"
                   "未更新的价格保持原值"},
        SummaryRow{"ListFileUnreadable", TRefreshOutcome::SaveFailed, 2, 0, 0, "",
                   "实盘数据获取中止：价格未能保存到 /home/u/QZ_Info.XML：2 次请求全部成功（行情服务器 "
                   "http://127.0.0.1:8765）；未更新的价格保持原值"},
        SummaryRow{"ListFileNotWritten", TRefreshOutcome::WriteFailed, 4, 0, 1, "保存失败：/home/u/QZ_Info.XML",
                   "实盘数据获取中止（保存失败：/home/u/QZ_Info.XML）：4 次请求全部成功（行情服务器 "
                   "http://127.0.0.1:8765）；未更新的价格保持原值"},
        SummaryRow{"ListFileNotWrittenWithoutAReason", TRefreshOutcome::WriteFailed, 4, 0, 1, "",
                   "实盘数据获取中止：4 次请求全部成功（行情服务器 http://127.0.0.1:8765）；未更新的价格保持原值"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
