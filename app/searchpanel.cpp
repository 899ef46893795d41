/*
 * Implements the cross-topic search panel: a title bar, a query line, a status line and a list of
 * ranked results painted as rich text. Typing restarts a single-shot pause timer that calls
 * RunSearch, which asks the index callback for results, refills the list and status, and keeps
 * results_ for the key handling. Clicking or activating a row emits ResultChosen with the topic
 * stored in the item. An event filter on the line edit and the list handles Escape, Enter, Down
 * and Up.
 */
#include "app/searchpanel.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Chooses the noun form by count: 1 takes the first word, 2 to 4 the second, and anything else,
// including 0 and 5 or more, the third. So hitCountText(3) gives "3 výskyty" and hitCountText(0)
// gives "0 výskytů".
QString czechCount(int n, const char* one, const char* few, const char* many) {
    const char* word = n == 1 ? one : (n >= 2 && n <= 4) ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// A result as rich text: the caption and count on the first line, the hit in
// its context, marked, on the second.
QString resultHtml(const search::SearchResult& r) {
    // Every piece of result text is HTML-escaped before it goes into the markup, so captions and
    // snippets cannot add tags of their own.
    QString html = QStringLiteral("<b>%1</b> <span style='color:#555'>· %2</span>")
                       .arg(r.caption.toHtmlEscaped(), hitCountText(r.hitCount));
    if (!r.matchedOtherNames.isEmpty())
        html += QStringLiteral(" <i>(také: %1)</i>").arg(r.matchedOtherNames.join(QStringLiteral(", ")).toHtmlEscaped());
    if (!r.snippet.isEmpty()) {
        // The snippet is cut into the text before, inside and after the hit: "abc def ghi" with a
        // hit at 4 of length 3 gives "abc ", a highlighted "def" and " ghi".
        const auto hit = r.snippetHit;
        html += QStringLiteral("<br><span style='color:#333'>%1<b style='background-color:#ffe27a'>%2</b>%3</span>")
                    .arg(r.snippet.left(hit.start).toHtmlEscaped(), r.snippet.mid(hit.start, hit.length).toHtmlEscaped(),
                         r.snippet.mid(hit.end()).toHtmlEscaped());
    }
    return html;
}

QString resultAccessibleText(const search::SearchResult& r) {
    QString text = r.caption + QStringLiteral(", ") + hitCountText(r.hitCount);
    if (!r.matchedOtherNames.isEmpty())
        text += QStringLiteral(" (také: %1)").arg(r.matchedOtherNames.join(QStringLiteral(", ")));
    return text;
}

// Paints the rich text of a result line (kept in Qt::UserRole) in the item's
// rectangle, over the selection colour when selected.
class ResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int HtmlRole = Qt::UserRole;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The style draws the row's background, selection and focus with the plain text removed,
        // and the rich text is then drawn over it, inset by the margin.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QTextDocument doc;
        setUp(doc, index, opt.rect.width());
        painter->save();
        painter->translate(opt.rect.topLeft() + QPoint(kMargin, kMargin));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = opt.palette;
        // Selected rows switch the text colour to the palette's highlighted text, so the text
        // stays readable on the selection colour.
        if (opt.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
        context.clip = QRectF(0, 0, opt.rect.width(), opt.rect.height());
        doc.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QTextDocument doc;
        // As wide as the list's viewport: the rows are painted at that width,
        // so a wider guess would cut the text under the scroll bar and a
        // narrower one would wrap it into the next row.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const int width = view ? view->viewport()->width() : 240;
        setUp(doc, index, width);
        // The height is the laid-out document rounded up plus both margins: a document 33.2 pixels
        // high gives 34 + 6 = 40.
        return QSize(width, int(std::ceil(doc.size().height())) + 2 * kMargin);
    }

private:
    static constexpr int kMargin = 3;
    void setUp(QTextDocument& doc, const QModelIndex& index, int width) const {
        doc.setDocumentMargin(0);
        doc.setHtml(index.data(HtmlRole).toString());
        // The text width is the row width less both margins but never below 40: a 100-pixel row
        // lays out at 94, and a 30-pixel row at 40.
        doc.setTextWidth(std::max(40, width - 2 * kMargin));
    }
};

} // namespace

QString hitCountText(int count) {
    return czechCount(count, "výskyt", "výskyty", "výskytů");
}

TSearchPanel::TSearchPanel(QWidget* parent) : TCustomControl(parent) {
    setObjectName(QStringLiteral("SearchPanel"));
    setAccessibleName(QStringLiteral("Hledat ve všech tématech"));
    setAccessibleDescription(QStringLiteral("Hledá zadaná slova ve všech tématech najednou, bez ohledu na velikost písmen a diakritiku."));

    Title = new QLabel(QStringLiteral("Hledat ve všech tématech"), this);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    CloseButton = new QToolButton(this);
    CloseButton->setText(QStringLiteral("×"));
    CloseButton->setAutoRaise(true);
    CloseButton->setToolTip(QStringLiteral("Zavřít hledání (Esc)"));
    CloseButton->setAccessibleName(QStringLiteral("Zavřít hledání"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 0, 0, 0);
    bar->addWidget(Title, 1);
    bar->addWidget(CloseButton);

    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("SearchEdit"));
    Edit->setClearButtonEnabled(true);
    Edit->setPlaceholderText(QStringLiteral("Slova k hledání, např. ucinky"));
    Edit->setAccessibleName(QStringLiteral("Hledaný text"));
    Edit->setAccessibleDescription(
        QStringLiteral("Výsledky se ukážou během psaní. Šipka dolů přejde do výsledků, Enter otevře první výsledek."));

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("SearchStatus"));
    Status->setAccessibleName(QStringLiteral("Počet nalezených témat"));

    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("SearchResults"));
    List->setAccessibleName(QStringLiteral("Výsledky hledání"));
    List->setAccessibleDescription(
        QStringLiteral("Témata s nalezenými slovy, nejlepší první. Enter nebo klepnutí ukáže téma s prvním výskytem."));
    List->setItemDelegate(new ResultDelegate(List));
    List->setWordWrap(true);
    List->setUniformItemSizes(false);
    List->setResizeMode(QListView::Adjust); // rows wrap anew when the panel is resized
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addLayout(bar);
    layout->addWidget(Edit);
    layout->addWidget(Status);
    layout->addWidget(List, 1);
    // Focusing the panel puts the caret in the line edit; Tab goes from the edit to the list and
    // on to the close button.
    setFocusProxy(Edit);
    setTabOrder(Edit, List);
    setTabOrder(List, CloseButton);

    typingPause_ = new QTimer(this);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(kTypingPauseMs);
    connect(typingPause_, &QTimer::timeout, this, &TSearchPanel::RunSearch);
    // textEdited fires only for the user's typing, and every keystroke restarts the single-shot
    // timer, so the search runs kTypingPauseMs after the last key.
    connect(Edit, &QLineEdit::textEdited, typingPause_, qOverload<>(&QTimer::start));
    // textChanged also reports a field emptied without typing, and an empty query is searched at
    // once so that the list empties too.
    connect(Edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) // the clear button: nothing to wait for
            RunSearch();
    });
    connect(List, &QListWidget::itemClicked, this, &TSearchPanel::chooseItem);
    connect(List, &QListWidget::itemActivated, this, &TSearchPanel::chooseItem);
    connect(CloseButton, &QToolButton::clicked, this, &TSearchPanel::CloseRequested);
    Edit->installEventFilter(this);
    List->installEventFilter(this);
}

QString TSearchPanel::Query() const {
    return Edit->text();
}

void TSearchPanel::SetTitleVisible(bool on) {
    Title->setVisible(on);
    CloseButton->setVisible(on);
}

void TSearchPanel::FocusQuery() {
    Edit->setFocus(Qt::ShortcutFocusReason);
    Edit->selectAll();
}

void TSearchPanel::RunSearch() {
    // Stopping the timer keeps a search that is already waiting from running a second time after
    // Enter or Down has forced it.
    typingPause_->stop();
    const QString query = Query();
    results_.clear();
    // A query without words, or a panel with no index source yet, gives an empty result list
    // without touching the index.
    if (!search::queryWords(query).isEmpty() && indexSource_)
        results_ = indexSource_().search(query);
    List->clear();
    for (const search::SearchResult& r : results_) {
        auto* item = new QListWidgetItem(List);
        item->setData(ResultDelegate::HtmlRole, resultHtml(r));
        item->setData(TopicRole, r.topic);
        item->setData(Qt::AccessibleTextRole, resultAccessibleText(r));
        item->setData(Qt::AccessibleDescriptionRole, r.snippet);
        item->setToolTip(r.snippet);
    }
    // A blank query clears the status line; otherwise it reports the count, e.g. 5 results give
    // "Nalezeno: 5 témat".
    if (query.trimmed().isEmpty())
        Status->clear();
    else if (results_.empty())
        Status->setText(QStringLiteral("Nic nenalezeno"));
    else
        Status->setText(QStringLiteral("Nalezeno: %1").arg(czechCount(int(results_.size()), "téma", "témata", "témat")));
    // The first row becomes current without being selected, so Enter and Down start from it while
    // nothing looks chosen.
    if (List->count() > 0)
        List->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TSearchPanel::chooseItem(QListWidgetItem* item) {
    if (item)
        emit ResultChosen(item->data(TopicRole).toInt());
}

bool TSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return TCustomControl::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Escape asks for the panel to close from either the edit or the list.
    if (key->key() == Qt::Key_Escape) {
        emit CloseRequested();
        return true;
    }
    if (watched == Edit) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A search still waiting for its pause, or one that has found nothing so far, runs
            // now, so Enter acts on the text as typed.
            if (typingPause_->isActive() || results_.empty())
                RunSearch();
            if (List->count() > 0) {
                // currentRow is -1 when no row is current, so this falls back to the first row
                // before opening it.
                List->setCurrentRow(std::max(0, List->currentRow()));
                chooseItem(List->currentItem());
            }
            return true;
        }
        if (key->key() == Qt::Key_Down && List->count() > 0) {
            if (typingPause_->isActive())
                RunSearch();
            List->setFocus(Qt::TabFocusReason);
            List->setCurrentRow(std::max(0, List->currentRow()));
            return true;
        }
    } else if (watched == List && key->key() == Qt::Key_Up && List->currentRow() <= 0) {
        Edit->setFocus(Qt::TabFocusReason);
        return true;
    }
    return TCustomControl::eventFilter(watched, event);
}
