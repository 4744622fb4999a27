// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutText.h"

namespace {

// The author and contact lines stand in a column 25 blanks from the left edge.
QString Indented25(const QString &text) {
    return QString(25, u' ') + text;
}

} // namespace

QStringList AboutTextLines() {
    return {
        QString(),
        QStringLiteral("   本工具专用于计算各类权证的价格信息，方便广大权证爱好者及时掌握权证的最新价格趋势。"
                       "所有计算公式均严格参见中"),
        QStringLiteral("国证监会正式发布的公告内容，绝无差异。随着新权证出现本软件也将第一时间更新版，"
                       "下载主站请访问主页。"),
        QStringLiteral("   "),
        QStringLiteral("   本软件为免费软件，欢迎转载和传播，转载或传播时请注明作者及出处。"),
        // Velmora is GPL-3.0-or-later (Qt Charts is GPL-3.0): a line the original text lacked.
        QStringLiteral("   本软件依照 GNU 通用公共许可证第 3 版或更新版本发布，不提供任何担保，详见 LICENSE。"),
        QString(),
        Indented25(QStringLiteral("作  者：Velmora 项目")),
        Indented25(QStringLiteral("交  流：Velmora 项目的问题列表和讨论区")),
        Indented25(QStringLiteral("日  期：2006-4-10")),
        Indented25(QStringLiteral("版本号：v1.5")),
        Indented25(QStringLiteral("主  页：Velmora 项目主页")),
        Indented25(QStringLiteral("电  邮：请通过 Velmora 项目联系")),
        QString(),
        QStringLiteral("版本更新记录："),
        QStringLiteral("    2005-12-01  v1.3  增加深交所上市的权证。"),
        QStringLiteral("    2005-12-22  v1.4  增加一支新上市的权证。"),
        QStringLiteral("    2006-04-10  v1.5  用户可以自行添加权证，增加价值分析功能。"),
        QString(),
        QStringLiteral("补充说明："),
        QStringLiteral("    1. 实盘价格采集自互联网，没有专用的数据源，可能有误，请手工修正。"),
        QStringLiteral("    2. 部分价值分析功能暂未启用。"),
        QString(),
        QString(),
    };
}
