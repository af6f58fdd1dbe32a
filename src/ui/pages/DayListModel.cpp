#include "ui/pages/DayListModel.h"

#include "ui/widgets/ImageList.h"

DayListModel::DayListModel(QObject *parent) : QAbstractTableModel(parent) {}

void DayListModel::setRows(QList<DayRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void DayListModel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

void DayListModel::setCaptionIcon(int icon)
{
    if (icon == m_captionIcon)
        return;
    m_captionIcon = icon;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

int DayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DayListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DayListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DayRow &row = m_rows[index.row()];
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    if (index.column() == 1)
        return text ? QVariant(row.id) : QVariant();
    if (text || role == Qt::ToolTipRole)
        return row.text;
    if (role == Qt::DecorationRole && row.icon >= 0)
        return ImageList1::icon(row.icon);
    return {};
}

QVariant DayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == 0 && role == Qt::DisplayRole)
        return m_caption;
    if (section == 0 && role == Qt::DecorationRole && m_captionIcon >= 0)
        return ImageList1::icon(m_captionIcon);
    if (section == 1 && role == Qt::DisplayRole)
        return QStringLiteral("ID");
    return {};
}

Qt::ItemFlags DayListModel::flags(const QModelIndex &index) const
{
    // As the list's rows always were: a row can be dragged onto another day.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
                           : Qt::ItemIsDropEnabled;
}
