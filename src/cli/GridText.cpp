#include "GridText.h"

#include <QStringList>

namespace {

QString OneLine(QString text) {
    for (QChar &c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

} // namespace

QString GridLine(const TGridModel &grid, int row, const QString &last) {
    QStringList fields;
    for (int col = 0; col < grid.ColCount(); ++col)
        fields << OneLine(grid.Cell(col, row));
    fields << OneLine(last);
    return fields.join(u'\t');
}
