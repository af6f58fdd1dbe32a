#pragma once

#include "schedule/WeekSchedule.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

// One day list of the week schedule: the row's text with its icon and tooltip, then the hidden "ID" column.
// The rows stay as the schedule made them, so a day with thousands of notes costs no item per cell.
class DayListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayListModel)

public:
    explicit DayListModel(QObject *parent = nullptr);

    void setRows(QList<DayRow> rows);
    const QList<DayRow> &rows() const { return m_rows; }
    void setCaption(const QString &caption);
    // -1 shows no icon in the header.
    void setCaptionIcon(int icon);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<DayRow> m_rows;
    QString m_caption = QStringLiteral("Mo");
    int m_captionIcon = -1;
};
