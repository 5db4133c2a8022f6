#include "FlexGrid.h"

#include <PlainTextLabels.h>

#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMetaMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The table with the layout hooks the adapter needs: the scroll range must be
// right before TopRow is applied, also straight after rows were added.
class FlexGridTable : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

    void layoutNow()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }

    // Composed text is taken when the grid's window takes typing. The item
    // view asks the input method in only while an item editor is open, and
    // drops it again when its model or current cell changes: this grid opens
    // no editor, so the keys would reach the window as letters and never the
    // input method.
    void setTakesComposedText(bool on)
    {
        m_composed = on;
        setAttribute(Qt::WA_InputMethodEnabled, on);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled && m_composed)
            return isEnabled();
        return QTableWidget::inputMethodQuery(query);
    }

protected:
    bool event(QEvent *e) override
    {
        if (m_composed && !testAttribute(Qt::WA_InputMethodEnabled))
            setAttribute(Qt::WA_InputMethodEnabled, true);
        return QTableWidget::event(e);
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QTableWidget::currentChanged(current, previous);
        if (m_composed)
            setAttribute(Qt::WA_InputMethodEnabled, true);
    }

private:
    bool m_composed = false;
};

// Draws fixed cells like the header and gives cells without an alignment of
// their own the column's alignment.
class FlexGridDelegate : public QStyledItemDelegate
{
public:
    explicit FlexGridDelegate(FlexGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    // A cell of plain text that fits is drawn from a laid-out text kept by
    // its text: the style lays each cell's text out four times for every
    // paint, and a list of thousands repaints all its visible cells whenever
    // a row is added. Every other cell, and any paint not onto the view's own
    // viewport (a print, a grab of another device), goes through the style.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(opt.widget);
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        const bool plain = view && painter->device() == view->viewport()
                           && painter->paintEngine()->type() == QPaintEngine::Raster && opt.direction == Qt::LeftToRight
                           && !(opt.features & (QStyleOptionViewItem::HasCheckIndicator
                                                | QStyleOptionViewItem::HasDecoration
                                                | QStyleOptionViewItem::WrapText))
                           && !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
                           && !opt.text.contains(u'\n') && !opt.text.contains(u'\t')
                           && !opt.text.contains(QChar::LineSeparator);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText *text = plain ? laidOut(opt.text, opt.font) : nullptr;
        if (!plain || (text && text->size().width() > textRect.width())) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            return;
        }
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        if (!text)
            return;
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
        painter->setFont(opt.font);
        // Placed as the style places one line: the line's box aligned in the
        // cell vertically, the text in the line horizontally.
        const QSizeF size = text->size();
        const QRect line = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                               QSize(textRect.width(), int(size.height())), textRect);
        qreal x = line.left();
        if (opt.displayAlignment & Qt::AlignRight)
            x += line.width() - size.width();
        else if (opt.displayAlignment & Qt::AlignHCenter)
            x += (line.width() - size.width()) / 2;
        painter->drawStaticText(QPointF(x, line.top()), *text);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = index.row() + m_grid->headerRows();
        const int col = index.column();
        if (m_grid->isFixedCell(row, col) && !index.data(Qt::BackgroundRole).isValid()) {
            option->backgroundBrush = m_grid->palette().button();
            option->palette.setBrush(QPalette::Text, m_grid->palette().buttonText());
        }
        if (!index.data(Qt::TextAlignmentRole).isValid()) {
            Qt::Alignment align = m_grid->ColAlignment(col);
            if (align == Qt::Alignment())
                align = FlexIsNumberText(option->text) ? Qt::AlignRight : Qt::AlignLeft;
            if (!(align & Qt::AlignVertical_Mask))
                align |= Qt::AlignVCenter;
            option->displayAlignment = align;
        }
    }

private:
    // The laid-out text of a cell's text in its font; nullptr for no text.
    const QStaticText *laidOut(const QString &text, const QFont &font) const
    {
        if (text.isEmpty())
            return nullptr;
        const QString key = font.key() + QChar(0) + text;
        auto it = m_laidOut.find(key);
        if (it == m_laidOut.end()) {
            if (m_laidOut.size() >= kMostLaidOutTexts)
                m_laidOut.clear();
            QStaticText laid(text);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), font);
            it = m_laidOut.insert(key, laid);
        }
        return &*it;
    }

    // Enough for the cells of many screens of a list; past it the texts are
    // laid out again as they are painted.
    static constexpr qsizetype kMostLaidOutTexts = 20000;

    FlexGrid *m_grid;
    mutable QHash<QString, QStaticText> m_laidOut;
};

namespace {

int pixelsOf(int twips)
{
    return int(std::lround(twips / double(FlexGrid::kTwipsPerPixel)));
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QWidget(parent)
    , m_table(new FlexGridTable(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    setFocusProxy(m_table);

    m_table->setItemDelegate(new FlexGridDelegate(this));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setMinimumSectionSize(1);
    QHeaderView *header = m_table->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setTextElideMode(Qt::ElideNone);
    m_table->setMouseTracking(true);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    m_table->setTabKeyNavigation(false);
    header->viewport()->installEventFilter(this);
    header->setMouseTracking(true);

    m_table->setColumnCount(m_cols);
    m_table->setRowCount(m_rows - headerRows());
    m_colTwips.assign(size_t(m_cols), kDefaultColWidth);
    m_colAlign.assign(size_t(m_cols), Qt::Alignment());
    ensureHeaderItems();
    for (int c = 0; c < m_cols; ++c)
        applyColWidth(c);
    updateDefaultRowHeight();

    connect(m_table, &QTableWidget::cellClicked, this, [this](int r, int c) {
        m_mouseRow = r + headerRows();
        m_mouseCol = c;
        emit clicked(m_mouseRow, c);
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        m_mouseRow = r + headerRows();
        m_mouseCol = c;
        emit doubleClicked(m_mouseRow, c);
    });
    connect(header, &QHeaderView::sectionClicked, this, [this](int c) {
        m_mouseRow = 0;
        m_mouseCol = c;
        emit headerClicked(c);
        emit clicked(0, c);
    });
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int c) {
        m_mouseRow = 0;
        m_mouseCol = c;
        emit doubleClicked(0, c);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int c, int, int px) {
        if (m_syncing || c < 0 || c >= m_cols)
            return;
        if (pixelsOf(m_colTwips[size_t(c)]) != px)
            m_colTwips[size_t(c)] = px * kTwipsPerPixel;
    });
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int, int) { onCurrentCellChanged(r, c); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &FlexGrid::onSelectionChanged);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::onScrolled);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_syncing || m_topRowPending || !isVisible())
            return;
        // The fixed columns take the left edge of the view at rest, so the
        // first scrollable column in view stands where they end.
        QHeaderView *h = m_table->horizontalHeader();
        const int c = h->logicalIndexAt(m_fixedCols > 0 ? h->sectionPosition(m_fixedCols) : 0);
        m_leftCol = std::max(c < 0 ? 0 : c, m_fixedCols);
        Q_UNUSED(value);
    });
}

FlexGrid::~FlexGrid()
{
    // Before the table: its model, going with it, would report a reset to
    // a view whose table is half gone.
    delete m_frozen;
}

QTableWidget *FlexGrid::table() const
{
    return m_table;
}

bool FlexGrid::isCell(int row, int col) const
{
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

bool FlexGrid::isFixedCell(int row, int col) const
{
    return row < m_fixedRows || col < m_fixedCols;
}

QTableWidgetItem *FlexGrid::itemAt(int row, int col) const
{
    if (!isCell(row, col))
        return nullptr;
    if (row < headerRows())
        return m_table->horizontalHeaderItem(col);
    return m_table->item(row - headerRows(), col);
}

QTableWidgetItem *FlexGrid::ensureItem(int row, int col)
{
    if (!isCell(row, col))
        return nullptr;
    if (QTableWidgetItem *item = itemAt(row, col))
        return item;
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (row < headerRows())
        m_table->setHorizontalHeaderItem(col, item);
    else
        m_table->setItem(row - headerRows(), col, item);
    return item;
}

// Without items of its own the header would number its sections.
void FlexGrid::ensureHeaderItems()
{
    for (int c = 0; c < m_cols; ++c)
        if (!m_table->horizontalHeaderItem(c))
            m_table->setHorizontalHeaderItem(c, new QTableWidgetItem);
    m_table->horizontalHeader()->setVisible(headerRows() > 0);
    if (m_frozen)
        updateFrozen();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *item = itemAt(row, col);
    return item ? item->text() : QString();
}

bool FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!isCell(row, col))
        return false;
    QTableWidgetItem *item = itemAt(row, col);
    if (!item) {
        if (text.isEmpty())
            return true;
        item = ensureItem(row, col);
    }
    item->setText(text);
    return true;
}

bool FlexGrid::setRows(int rows)
{
    if (rows < m_fixedRows || rows < 0)
        return false;
    m_rows = rows;
    m_table->setRowCount(rows - headerRows());
    clampCursor();
    return true;
}

bool FlexGrid::setCols(int cols)
{
    if (cols < m_fixedCols || cols < 0)
        return false;
    const int old = m_cols;
    m_cols = cols;
    m_syncing = true;
    m_table->setColumnCount(cols);
    m_syncing = false;
    m_colTwips.resize(size_t(cols), kDefaultColWidth);
    m_colAlign.resize(size_t(cols), Qt::Alignment());
    ensureHeaderItems();
    for (int c = old; c < cols; ++c)
        applyColWidth(c);
    clampCursor();
    return true;
}

bool FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > m_rows)
        return false;
    const bool hadHeader = headerRows() > 0;
    m_fixedRows = rows;
    const bool hasHeader = headerRows() > 0;
    m_syncing = true;
    if (hadHeader && !hasHeader) {
        // Row 0 leaves the header and becomes the first table row.
        m_table->insertRow(0);
        for (int c = 0; c < m_cols; ++c) {
            QTableWidgetItem *h = m_table->takeHorizontalHeaderItem(c);
            if (h && !h->text().isEmpty()) {
                auto *item = new QTableWidgetItem(h->text());
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                m_table->setItem(0, c, item);
            }
            delete h;
        }
    } else if (!hadHeader && hasHeader) {
        for (int c = 0; c < m_cols; ++c) {
            QTableWidgetItem *cell = m_table->takeItem(0, c);
            m_table->setHorizontalHeaderItem(c, new QTableWidgetItem(cell ? cell->text() : QString()));
            delete cell;
        }
        m_table->removeRow(0);
    }
    m_syncing = false;
    ensureHeaderItems();
    clampCursor();
    m_table->viewport()->update();
    return true;
}

bool FlexGrid::setFixedCols(int cols)
{
    if (cols < 0 || cols > m_cols)
        return false;
    m_fixedCols = cols;
    clampCursor();
    updateFrozen();
    m_table->viewport()->update();
    return true;
}

void FlexGrid::updateFrozen()
{
    if (!m_frozen) {
        if (m_fixedCols == 0)
            return;
        // A second view of the same cells, selection and drawing, over the
        // table: the clicks on it are the table's clicks, its wheel and the
        // table's scroll bar move both together.
        m_frozen = new QTableView(m_table);
        m_frozen->setObjectName(QStringLiteral("fixedColumns"));
        m_frozen->setModel(m_table->model());
        m_frozen->setSelectionModel(m_table->selectionModel());
        m_frozen->setItemDelegate(m_table->itemDelegate());
        m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozen->setSelectionMode(m_table->selectionMode());
        m_frozen->setVerticalScrollMode(m_table->verticalScrollMode());
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setWordWrap(false);
        m_frozen->setTabKeyNavigation(false);
        m_frozen->verticalHeader()->hide();
        m_frozen->verticalHeader()->setMinimumSectionSize(1);
        m_frozen->horizontalHeader()->setMinimumSectionSize(0);
        m_frozen->horizontalHeader()->setSectionsClickable(true);
        m_frozen->horizontalHeader()->setHighlightSections(false);
        m_frozen->horizontalHeader()->setTextElideMode(Qt::ElideNone);
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->setFocusProxy(m_table);
        m_frozen->setStyleSheet(m_table->styleSheet());
        connect(m_frozen, &QTableView::clicked, m_table,
                [this](const QModelIndex &i) { emit m_table->cellClicked(i.row(), i.column()); });
        connect(m_frozen, &QTableView::doubleClicked, m_table,
                [this](const QModelIndex &i) { emit m_table->cellDoubleClicked(i.row(), i.column()); });
        connect(m_frozen, &QTableView::pressed, m_table, [this] { m_table->setFocus(Qt::MouseFocusReason); });
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, m_table->horizontalHeader(),
                &QHeaderView::sectionClicked);
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionDoubleClicked, m_table->horizontalHeader(),
                &QHeaderView::sectionDoubleClicked);
        connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_table->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, m_frozen, [this] { updateFrozen(); });
        connect(m_table->horizontalHeader(), &QHeaderView::geometriesChanged, m_frozen, [this] { updateFrozen(); });
        connect(m_table->verticalHeader(), &QHeaderView::sectionResized, m_frozen,
                [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
        connect(m_table->model(), &QAbstractItemModel::columnsInserted, m_frozen, [this] { updateFrozen(); });
        connect(m_table->model(), &QAbstractItemModel::modelReset, m_frozen, [this] { updateFrozen(); });
    }
    if (m_fixedCols == 0) {
        m_frozen->hide();
        return;
    }
    int width = 0;
    for (int c = 0; c < m_table->columnCount(); ++c) {
        const bool fixed = c < m_fixedCols;
        m_frozen->setColumnHidden(c, !fixed);
        if (fixed) {
            m_frozen->setColumnWidth(c, m_table->columnWidth(c));
            width += m_table->isColumnHidden(c) ? 0 : m_table->columnWidth(c);
        }
    }
    // Rows of their own height follow one by one (sectionResized above).
    m_frozen->verticalHeader()->setDefaultSectionSize(m_table->verticalHeader()->defaultSectionSize());
    QHeaderView *header = m_table->horizontalHeader();
    m_frozen->horizontalHeader()->setVisible(header->isVisible());
    m_frozen->horizontalHeader()->setFixedHeight(header->height());
    m_frozen->setFont(m_table->font());
    const int frame = m_table->frameWidth();
    m_frozen->setGeometry(frame, frame, width,
                          m_table->viewport()->height() + (header->isVisible() ? header->height() : 0));
    m_frozen->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
    m_frozen->setVisible(width > 0);
}

void FlexGrid::clampCursor()
{
    const int lastRow = std::max(0, m_rows - 1);
    const int lastCol = std::max(0, m_cols - 1);
    m_row = std::clamp(m_row, 0, lastRow);
    m_rowSel = std::clamp(m_rowSel, 0, lastRow);
    m_col = std::clamp(m_col, 0, lastCol);
    m_colSel = std::clamp(m_colSel, 0, lastCol);
    m_topRow = std::clamp(m_topRow, std::min(m_fixedRows, lastRow), lastRow);
    m_leftCol = std::clamp(m_leftCol, std::min(m_fixedCols, lastCol), lastCol);
    syncSelection();
}

bool FlexGrid::setRow(int row)
{
    if (row < 0 || row >= m_rows)
        return false;
    m_rowSel = row;
    if (row == m_row)
        syncSelection();
    else
        moveCursor(row, m_col);
    return true;
}

bool FlexGrid::setCol(int col)
{
    if (col < 0 || col >= m_cols)
        return false;
    m_colSel = col;
    if (col == m_col)
        syncSelection();
    else
        moveCursor(m_row, col);
    return true;
}

// Handlers of cellLeft read the cell being left through Row and Col, so they
// change only after it.
void FlexGrid::moveCursor(int row, int col)
{
    emit cellLeft(m_row, m_col);
    m_row = row;
    m_col = col;
    syncSelection();
    emit cellEntered(m_row, m_col);
    emit rowColChanged();
}

bool FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= m_rows)
        return false;
    m_rowSel = row;
    syncSelection();
    return true;
}

bool FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= m_cols)
        return false;
    m_colSel = col;
    syncSelection();
    return true;
}

// Shows Row/Col and the block up to RowSel/ColSel in the table; the header
// row cannot be selected there, so a block reaching it starts below it.
void FlexGrid::syncSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    QItemSelectionModel *sel = m_table->selectionModel();
    const int off = headerRows();
    const int top = std::max(std::min(m_row, m_rowSel), off) - off;
    const int bottom = std::max(m_row, m_rowSel) - off;
    const int left = std::min(m_col, m_colSel);
    const int right = std::max(m_col, m_colSel);
    if (sel) {
        if (m_row >= off && m_row < m_rows && m_col < m_cols)
            sel->setCurrentIndex(m_table->model()->index(m_row - off, m_col), QItemSelectionModel::NoUpdate);
        if (bottom >= top && bottom >= 0 && m_cols > 0 && m_rows > off) {
            const QItemSelection range(m_table->model()->index(top, left),
                                       m_table->model()->index(bottom, right));
            sel->select(range, QItemSelectionModel::ClearAndSelect);
        } else {
            sel->clearSelection();
        }
    }
    m_syncing = false;
}

void FlexGrid::onCurrentCellChanged(int row, int col)
{
    if (m_syncing || row < 0 || col < 0)
        return;
    if (m_preeditLabel)
        m_preeditLabel->hide();
    row += headerRows();
    if (row == m_row && col == m_col)
        return;
    emit cellLeft(m_row, m_col);
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    emit cellEntered(m_row, m_col);
    emit rowColChanged();
}

// A block the user drags keeps the current cell as one corner; RowSel and
// ColSel become the other.
void FlexGrid::onSelectionChanged()
{
    if (m_syncing)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.size() == 1) {
        const QTableWidgetSelectionRange &r = ranges.first();
        const int off = headerRows();
        const int cur = m_row - off;
        m_rowSel = (cur == r.topRow() ? r.bottomRow() : r.topRow()) + off;
        m_colSel = m_col == r.leftColumn() ? r.rightColumn() : r.leftColumn();
    }
    emit selectionChanged();
}

bool FlexGrid::setTopRow(int row)
{
    if (row < m_fixedRows || row >= m_rows)
        return false;
    m_topRow = row;
    m_topRowPending = !isVisible();
    applyTopRow(isVisible());
    return true;
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= m_rows || !isVisible())
        return false;
    if (row < headerRows())
        return true;
    const int r = row - headerRows();
    const int y = m_table->rowViewportPosition(r);
    return y + m_table->rowHeight(r) > 0 && y < m_table->viewport()->height();
}

void FlexGrid::applyTopRow(bool readBack)
{
    m_syncing = true;
    m_table->layoutNow();
    QScrollBar *bar = m_table->verticalScrollBar();
    bar->setValue(m_topRow - headerRows());
    if (readBack)
        m_topRow = std::max(bar->value() + headerRows(), std::min(m_fixedRows, m_rows - 1));
    m_syncing = false;
}

void FlexGrid::onScrolled(int value)
{
    if (m_syncing || m_topRowPending || !isVisible())
        return;
    m_topRow = std::clamp(value + headerRows(), std::min(m_fixedRows, std::max(0, m_rows - 1)),
                          std::max(0, m_rows - 1));
}

void FlexGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The viewport has its size only once the layout ran.
    m_topRowPending = true;
    QTimer::singleShot(0, this, [this] {
        applyTopRow(false);
        applyLeftCol();
        m_topRowPending = false;
    });
}

void FlexGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateDefaultRowHeight();
}

void FlexGrid::updateDefaultRowHeight()
{
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    if (m_frozen)
        updateFrozen();
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return -1;
    return m_colTwips[size_t(col)];
}

bool FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols || twips < 0)
        return false;
    m_colTwips[size_t(col)] = twips;
    applyColWidth(col);
    return true;
}

void FlexGrid::applyColWidth(int col)
{
    m_syncing = true;
    m_table->setColumnWidth(col, pixelsOf(m_colTwips[size_t(col)]));
    m_syncing = false;
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    if (row < headerRows()) {
        if (m_headerTwips >= 0)
            return m_headerTwips;
        const QHeaderView *h = m_table->horizontalHeader();
        return std::max(h->height(), h->sizeHint().height()) * kTwipsPerPixel;
    }
    return m_table->rowHeight(row - headerRows()) * kTwipsPerPixel;
}

bool FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= m_rows || twips < 0)
        return false;
    if (row < headerRows()) {
        m_headerTwips = twips;
        m_table->horizontalHeader()->setFixedHeight(pixelsOf(twips));
    } else {
        m_table->setRowHeight(row - headerRows(), std::max(1, pixelsOf(twips)));
    }
    return true;
}

Qt::Alignment FlexGrid::ColAlignment(int col) const
{
    if (col < 0 || col >= m_cols)
        return Qt::Alignment();
    return m_colAlign[size_t(col)];
}

bool FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= m_cols)
        return false;
    m_colAlign[size_t(col)] = alignment;
    m_table->viewport()->update();
    return true;
}

bool FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    QTableWidgetItem *item = ensureItem(row, col);
    if (!item)
        return false;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    item->setTextAlignment(alignment);
    return true;
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    const QTableWidgetItem *item = itemAt(row, col);
    return item ? item->background().color() : QColor();
}

bool FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    QTableWidgetItem *item = ensureItem(row, col);
    if (!item)
        return false;
    item->setBackground(color.isValid() ? QBrush(color) : QBrush());
    return true;
}

bool FlexGrid::setCellForeColor(int row, int col, const QColor &color)
{
    QTableWidgetItem *item = ensureItem(row, col);
    if (!item)
        return false;
    item->setForeground(color.isValid() ? QBrush(color) : QBrush());
    return true;
}

QColor FlexGrid::ColorFromBgrText(const QString &text)
{
    if (!text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || text.size() < 3)
        return QColor();
    bool ok = false;
    const uint bgr = text.mid(2).toUInt(&ok, 16);
    if (!ok || bgr > 0xFFFFFF)
        return QColor();
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

bool FlexGrid::setLeftCol(int col)
{
    if (col < m_fixedCols || col >= m_cols)
        return false;
    m_leftCol = col;
    applyLeftCol();
    return true;
}

void FlexGrid::applyLeftCol()
{
    m_syncing = true;
    m_table->layoutNow();
    QHeaderView *h = m_table->horizontalHeader();
    m_table->horizontalScrollBar()->setValue(h->sectionPosition(m_leftCol) - h->sectionPosition(m_fixedCols));
    m_syncing = false;
}

void FlexGrid::Clear()
{
    m_table->clearContents();
    for (int c = 0; c < m_cols; ++c)
        if (QTableWidgetItem *h = m_table->horizontalHeaderItem(c))
            h->setText(QString());
}

bool FlexGrid::AddItem(const QString &text, int index)
{
    if (index < 0)
        index = m_rows;
    if (index < m_fixedRows || index < headerRows() || index > m_rows)
        return false;
    m_table->insertRow(index - headerRows());
    ++m_rows;
    const QStringList cells = text.split(u'\t');
    for (int c = 0; c < m_cols && c < cells.size(); ++c)
        setTextMatrix(index, c, cells.at(c));
    clampCursor();
    return true;
}

bool FlexGrid::RemoveItem(int row)
{
    if (row < m_fixedRows || row < headerRows() || row >= m_rows || m_rows - m_fixedRows <= 1)
        return false;
    m_table->removeRow(row - headerRows());
    --m_rows;
    clampCursor();
    return true;
}

void FlexGrid::Sort(FlexSortMode mode)
{
    if (mode < FlexSortMode::GenericAscending || mode > FlexSortMode::TextNoCaseDescending)
        return;
    const int off = headerRows();
    const int first = std::max({std::min(m_row, m_rowSel), m_fixedRows, off});
    const int last = std::max(m_row, m_rowSel);
    const int left = std::min(m_col, m_colSel);
    const int right = std::max(m_col, m_colSel);
    if (last - first < 1 || right >= m_cols)
        return;

    QList<QStringList> keys;
    keys.reserve(last - first + 1);
    for (int r = first; r <= last; ++r) {
        QStringList k;
        for (int c = left; c <= right; ++c)
            k << TextMatrix(r, c);
        keys << k;
    }
    const std::vector<int> order = FlexSortOrder(keys, mode);

    // Whole items move, so a cell keeps its alignment with its text.
    std::vector<std::vector<QTableWidgetItem *>> taken(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        taken[i].resize(size_t(m_cols));
        for (int c = 0; c < m_cols; ++c)
            taken[i][size_t(c)] = m_table->takeItem(first + int(i) - off, c);
    }
    for (size_t i = 0; i < order.size(); ++i)
        for (int c = 0; c < m_cols; ++c)
            if (QTableWidgetItem *item = taken[size_t(order[i])][size_t(c)])
                m_table->setItem(first + int(i) - off, c, item);
}

double FlexGrid::TextWidth(const QString &text) const
{
    return TextWidthIn(font(), text);
}

double FlexGrid::TextWidthIn(const QFont &font, const QString &text)
{
    const QFontMetricsF fm(font);
    double widest = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    }
    return widest * kTwipsPerPixel;
}

namespace {

// The character code a key types, as the windows' key handlers take it; 0
// for keys that type nothing (arrows, page keys, function keys).
int keyAsciiOf(const QKeyEvent *e, bool tabIsKey)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return tabIsKey && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ? 9 : 0;
    default:
        break;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127)
        return text.at(0).unicode();
    return 0;
}

} // namespace

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (watched == m_table && t == QEvent::FocusIn)
        emit gotFocus();
    if (watched == m_table && t == QEvent::Resize && m_frozen)
        updateFrozen();
    if (watched == m_table && t == QEvent::KeyPress) {
        const int key = keyAsciiOf(static_cast<QKeyEvent *>(event), m_tabBehavior == TabBehavior::Cells);
        if (key != 0) {
            // Typed characters belong to the window's handler, never to the
            // table's search-as-you-type or copy.
            emit keyPress(key);
            return true;
        }
    }
    if (watched == m_table && t == QEvent::InputMethod) {
        inputMethod(static_cast<QInputMethodEvent *>(event));
        return true;
    }
    if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == m_table->viewport()) {
            const QModelIndex idx = m_table->indexAt(pos);
            if (idx.isValid()) {
                m_mouseRow = idx.row() + headerRows();
                m_mouseCol = idx.column();
            }
        } else if (watched == m_table->horizontalHeader()->viewport()) {
            const int c = m_table->horizontalHeader()->logicalIndexAt(pos.x());
            if (c >= 0) {
                m_mouseRow = 0;
                m_mouseCol = c;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FlexGrid::connectNotify(const QMetaMethod &signal)
{
    // A grid whose window takes its typed characters takes composed text.
    if (signal == QMetaMethod::fromSignal(&FlexGrid::keyPress))
        m_table->setTakesComposedText(true);
    QWidget::connectNotify(signal);
}

void FlexGrid::inputMethod(QInputMethodEvent *event)
{
    // A commit is typed text like any key: the window's handler edits the
    // cell, one character at a time, so composed Chinese follows the same
    // rules as typed Latin letters.
    const QString commit = event->commitString();
    m_preedit = event->preeditString();
    for (const QChar ch : commit)
        emit keyPress(ch.unicode());
    showPreedit();
    event->accept();
}

void FlexGrid::showPreedit()
{
    const int tableRow = m_row - headerRows();
    const QModelIndex index = m_table->model()->index(tableRow, m_col);
    if (m_preedit.isEmpty() || !index.isValid()) {
        if (m_preeditLabel)
            m_preeditLabel->hide();
        return;
    }
    if (!m_preeditLabel) {
        m_preeditLabel = new QLabel(m_table->viewport());
        m_preeditLabel->setObjectName(QStringLiteral("preedit"));
        m_preeditLabel->setAutoFillBackground(true);
        AllowRichText(m_preeditLabel); // the cell's text escaped, the composition underlined
        m_preeditLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The composition stands where its text will go: after the cell's text.
    m_preeditLabel->setText(TextMatrix(m_row, m_col).toHtmlEscaped() + u"<u>"_qs + m_preedit.toHtmlEscaped()
                            + u"</u>"_qs);
    const QRect cell = m_table->visualRect(index);
    m_preeditLabel->setGeometry(cell.x(), cell.y(), std::max(cell.width(), m_preeditLabel->sizeHint().width()),
                                cell.height());
    m_preeditLabel->show();
    m_preeditLabel->raise();
}

namespace {

// The grids held now, so a hold ended after its grid is gone touches nothing.
QList<QPointer<QWidget>> &heldGrids()
{
    static QList<QPointer<QWidget>> held;
    return held;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Rows added while the grid is held leave its views' item layout pending; a
// view does it when it is next painted, and marks itself dirty again there,
// which was a second paint of the whole grid right after each one shown. Laid
// out while the grid is still held, the views need only the one paint. A
// hidden view is left as it is: it lays out when it is shown.
void LayOutHeldViews(QWidget &grid)
{
    for (QTableView *view : grid.findChildren<QTableView *>())
        if (view->isVisible())
            view->doItemsLayout();
}

} // namespace

GridPaintHold::GridPaintHold(FlexGrid &grid, int intervalMs)
    : m_grid(&grid)
    , m_intervalMs(intervalMs)
    , m_lastPaintMs(nowMs())
{
    // A hold inside another on the same grid leaves the painting to the outer.
    for (const QPointer<QWidget> &w : std::as_const(heldGrids()))
        if (w == m_grid)
            return;
    if (!grid.updatesEnabled())
        return;
    heldGrids().append(QPointer<QWidget>(&grid));
    grid.setUpdatesEnabled(false);
    m_held = true;
}

GridPaintHold::~GridPaintHold()
{
    if (!m_held)
        return;
    QList<QPointer<QWidget>> &held = heldGrids();
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        if (held.at(i).isNull()) {
            held.removeAt(i);
        } else if (held.at(i) == m_grid) {
            held.removeAt(i);
            LayOutHeldViews(*m_grid);
            m_grid->setUpdatesEnabled(true);
        }
    }
}

void GridPaintHold::progress()
{
    if (!m_held || m_intervalMs < 0)
        return;
    const qint64 now = nowMs();
    if (now - m_lastPaintMs < m_intervalMs && now >= m_lastPaintMs)
        return;
    paintNow();
}

void GridPaintHold::paintNow()
{
    if (!m_held)
        return;
    m_lastPaintMs = nowMs();
    for (const QPointer<QWidget> &w : std::as_const(heldGrids())) {
        if (w == m_grid) {
            LayOutHeldViews(*m_grid);
            m_grid->setUpdatesEnabled(true);
            m_grid->repaint();
            m_grid->setUpdatesEnabled(false);
            return;
        }
    }
}
