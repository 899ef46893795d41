// The main window: the topic tree on the left, the document viewer on the
// right, the menu bar, the status bar. Built from layouts/main.json.
#pragma once

#include "platform/tform.h"

#include <QString>

class TTreeView;
class TRichEdit;
class TStatusBar;
class TFindDialog;
class TPrintDialog;
class TRichPrinter;
class TDecoPopupMenu;
class TMainMenu;

class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // The folder the documents are read from is data/ in this folder
    // (the executable's folder unless set otherwise, e.g. by tests).
    static QString ExecutableFolder();
    static void SetExecutableFolder(const QString& folder);

    int LastShownTopic() const { return lastShownTopic_; }
    QString DocumentFileName(int topicIndex) const;

    TTreeView* TreeView1 = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TFindDialog* FindDialog1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    TRichPrinter* RichPrinter1 = nullptr;
    TDecoPopupMenu* DecoPopupMenu1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;

    // Shows the document of the selected topic unless it is shown already.
    void ZobrazSoubor();
    // Selects topic `index` (expanding its parents), which shows its document.
    void SelectTopic(int index);
    // Gives the tree the focus; a tree without a selection then selects its first node.
    void FocusTree();

public slots:
    void FormCreate();
    void Tiskni2Click();
    void Nhled1Click();
    void Nastavtiskrnu1Click();
    void Konec2Click();
    void Koprovat2Click();
    void Vybratve2Click();
    void Najditext1Click();
    void FindDialog1Find();
    void Oprogramu2Click();
    void MFLabel1Click();
    void TreeView1Change();
    void TreeView1Click();
    void TreeView1KeyPress(QChar* key);
    void RichEdit1Change();

private:
    int lastShownTopic_ = -1;
};
