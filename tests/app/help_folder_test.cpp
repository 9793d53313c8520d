#include "app_fixture.h"

#include <QTextEdit>

// Installed, the per-user program folder holds no help document: it is read
// from the shared data folder.
TEST_F(AppTest, HelpDocumentIsReadFromTheHelpFolderWhenOneIsSet)
{
    services.programFolder = QStringLiteral("/nonexistent-folder");
    services.helpFolder = QStringLiteral(QUILLMERE_DATA_DIR);
    Form2 *f = program->showIntro();
    f->Command4->click();
    EXPECT_TRUE(f->RichTextBox1->toPlainText().contains("Word lists"));
    EXPECT_FALSE(f->RichTextBox1->toPlainText().contains("readme.rtf"));
}
