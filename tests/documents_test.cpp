// The shipped documents: every topic's file opens in the viewer as RTF, starts
// with the topic's caption, and reads back with correct Czech letters.
#include "app/mainform.h"
#include "app/registration.h"
#include "platform/richedit/rtfreader.h"
#include "platform/richedit/trichedit.h"
#include "platform/imagelist.h"
#include "platform/panel.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(ShippedDocuments, EachTopicsFileReadsBackWithItsCaptionAndCzechLetters) {
    registerAllComponents();
    // The executable folder is set before the form is constructed, so the form built on the next
    // line works from the source tree that KDL_SOURCE_DIR names.
    TForm1::SetExecutableFolder(QStringLiteral(KDL_SOURCE_DIR));
    TForm1 form;
    TRichEdit viewer;
    const QString czech = QString::fromUtf8("ěščřžýáíéůúťďňĚŠČŘŽÝÁÍÉŮÚ");
    // Ã and Â show up when UTF-8 bytes are decoded as a single-byte code page, and U+FFFD marks
    // bytes a decoder could not map, so any of them means the text was decoded wrongly.
    const QString suspicious = QString::fromUtf8("ÃÂ\uFFFD");
    for (int topic = 0; topic < 62; ++topic) {
        SCOPED_TRACE(topic);
        const QString fileName = form.DocumentFileName(topic);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
        const QByteArray bytes = file.readAll();
        // The raw bytes must pass looksLikeRtf on their own, apart from whatever the viewer makes
        // of them.
        EXPECT_TRUE(looksLikeRtf(bytes));
        viewer.LoadFromFile(fileName);
        const QString text = viewer.Text();
        const QString caption = form.TreeView1->ItemByAbsoluteIndex(topic)->text(0);
        // The viewer separates paragraphs with \r\n, so section 0 is the first paragraph, which
        // must equal the tree item's caption.
        EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0), caption);
        int letters = 0;
        for (QChar c : text)
            letters += czech.contains(c);
        EXPECT_GT(letters, 50) << "too few Czech letters";
        for (QChar c : suspicious)
            EXPECT_FALSE(text.contains(c)) << "mis-decoded text";
        EXPECT_FALSE(text.contains(QLatin1Char('\\'))) << "RTF control words leaked into the text";
        EXPECT_GT(text.size(), topic == 60 ? 100000 : 2000);
    }
}

} // namespace
