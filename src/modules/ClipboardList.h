#pragma once

#include "foundation/DelayedTask.h"
#include "services/ClipItem.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace quorvel {

class ClipboardClearButton;
class ClipboardManager;
class ClipboardRow;
class ModuleHeader;

// The clipboard history as a list, newest first: a click puts an entry back on the clipboard and
// marks its row "Copied" for a moment. Compact (in the utility column) it shows the four newest
// entries without their sizes; full, every entry in a scroll view. Rows fade in and out as entries
// come and go, and the others glide to their new places.
class ClipboardList : public QWidget {
    Q_OBJECT
public:
    static constexpr int compactRows = 4;
    static constexpr double copiedSeconds = 1.1;
    static constexpr int rowSpacing = 2;

    ClipboardList(ClipboardManager& clipboard, bool compact, bool showsHeader, QWidget* parent = nullptr);

    // The entries the list shows, in order.
    static QList<ClipItem> visible(const QList<ClipItem>& items, bool compact);
    // Empty-state texts: the hint under the heading only in the full list.
    static QString emptyHint(bool compact);
    static double emptySymbolSize(bool compact) { return compact ? 15 : 22; }

    const std::optional<QUuid>& justCopied() const { return justCopied_; }
    // The rows of the entries listed, in order (rows still fading out not included).
    QList<ClipboardRow*> rows() const { return rows_; }
    // Where the row at `index` sits within the scrolled content.
    QPointF rowPosition(qsizetype index) const;
    bool showsEmptyState() const;
    ModuleHeader* header() const { return header_; }
    ClipboardClearButton* clearButton() const { return clearButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void historyChanged();
    void copy(const ClipItem& item);
    void markCopied(const std::optional<QUuid>& id);
    ClipboardRow* makeRow(const ClipItem& item);
    // Puts the rows in their places, gliding there with `animated`, and sizes the content to them.
    void placeRows(bool animated);
    void showBody();

    QPointer<ClipboardManager> clipboard_;
    bool compact_;
    ModuleHeader* header_ = nullptr;
    ClipboardClearButton* clearButton_ = nullptr;
    QScrollArea* scroll_;
    QWidget* content_;
    QList<ClipboardRow*> rows_;
    std::optional<QUuid> justCopied_;
    DelayedTask resetTask_;
};

} // namespace quorvel
