// The content of the "Hledat ve všech tématech" tool window: a line edit whose
// text is searched in all topics a moment after the last key, and the ranked
// results, one line per topic with its caption, its number of hits and the
// hit in its context. Choosing a result (click, Enter) asks to show it.
#pragma once

#include "platform/control.h"
#include "search/topicindex.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QToolButton;

class TSearchPanel : public TCustomControl {
    Q_OBJECT
public:
    // Item data: the topic of a result line.
    static constexpr int TopicRole = Qt::UserRole + 1;
    // How long typing must pause before the search runs.
    static constexpr int kTypingPauseMs = 150;

    explicit TSearchPanel(QWidget* parent = nullptr);

    // Where the index comes from; asked on the first search only.
    void SetIndexSource(std::function<const search::TopicIndex&()> source) { indexSource_ = std::move(source); }

    QString Query() const;
    // Puts the caret in the line edit with its text selected.
    void FocusQuery();
    // The panel's own title line with its close button: needed while docked,
    // where the tool window shows only its grip; a floating window has both.
    void SetTitleVisible(bool on);
    // Searches for the line edit's text now.
    void RunSearch();
    const std::vector<search::SearchResult>& Results() const { return results_; }

    QLineEdit* Edit = nullptr;
    QListWidget* List = nullptr;
    QLabel* Status = nullptr;
    QToolButton* CloseButton = nullptr;
    QLabel* Title = nullptr;

signals:
    // The reader chose the result for this topic.
    void ResultChosen(int topic);
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseItem(QListWidgetItem* item);

    std::function<const search::TopicIndex&()> indexSource_;
    std::vector<search::SearchResult> results_;
    QTimer* typingPause_ = nullptr;
};

// "1 výskyt", "3 výskyty", "5 výskytů".
QString hitCountText(int count);
