/*
 * Collects the texts of the visible windows into tab-separated lines and, when asked to by the
 * environment, keeps a file up to date with them. An event filter on the application notices
 * showing, hiding, painting, focus and title changes and starts a short timer; when it fires, the
 * whole listing is built again and compared with the last one saved. Nothing is tracked control by
 * control, so each listing is a fresh walk through the widgets.
 */
#include "app/visible_texts.h"

#include <QMenu>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

namespace {

// A caption as it shows: "&Go" shows "Go" (underlined), "&&" one "&".
QString withoutMnemonic(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the marker and takes the next character as it is, so "Save && &Quit" gives "Save &
        // Quit". An ampersand at the very end has nothing to mark and is kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

QString nameOf(const QWidget *w)
{
    // A control without an object name is listed by its class name, so the column is not left
    // empty.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The texts one control shows.
QStringList textsOf(QWidget *w)
{
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString text = label->text();
        // Rich text is turned into plain text, so that no markup is listed. With AutoText the
        // label decides from the text itself, and the same test is used here.
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            texts << QTextDocumentFragment::fromHtml(text).toPlainText();
        else
            texts << (label->buddy() ? withoutMnemonic(text) : text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        texts << withoutMnemonic(button->text());
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
        texts << box->currentText();
    } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
        // An empty box shows its placeholder, so that is what counts as its text.
        texts << (line->text().isEmpty() ? line->placeholderText() : line->text());
    } else if (auto *edit = qobject_cast<QTextEdit *>(w)) {
        texts << edit->toPlainText();
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        texts << withoutMnemonic(group->title());
    } else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !qobject_cast<QHeaderView *>(w)) {
        // Header views are item views too, but are passed over above: the headings are read here
        // from the table's model and would otherwise be listed twice. A view may have no model
        // yet.
        if (const QAbstractItemModel *model = view->model()) {
            for (int c = 0; c < model->columnCount(); ++c)
                texts << model->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    texts << model->index(r, c).data().toString();
        }
    }
    return texts;
}

// Backslashes are doubled first; the other way round, the backslash of each new "\n" would be
// doubled as well.
QString escaped(QString text) { return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")); }

} // namespace

QString visibleTexts()
{
    QString out;
    const auto line = [&out](const QString &a, const QString &b, const QString &c) {
        out += escaped(a) + u'\t' + escaped(b) + u'\t' + escaped(c) + u'\n';
    };
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QString windowName = nameOf(window);
        if (!window->windowTitle().isEmpty())
            line(windowName, QStringLiteral("title"), window->windowTitle());
        // A menu's choices are its actions, not controls.
        if (auto *menu = qobject_cast<QMenu *>(window))
            for (const QAction *action : menu->actions())
                if (action->isVisible() && !action->isSeparator())
                    line(windowName, QStringLiteral("action"), withoutMnemonic(action->text()));
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // findChildren also goes down into windows that have this one as parent. Their
            // controls are left to their own turn in the outer loop, so none is listed twice.
            if (!w->isVisible() || w->window() != window)
                continue;
            for (const QString &text : textsOf(w))
                if (!text.trimmed().isEmpty())
                    line(windowName, nameOf(w), text);
        }
    }
    // The third field carries a tab of its own, which escaped leaves alone, so this line has four
    // columns. A control without texts gives an empty last one.
    if (QWidget *focus = QApplication::focusWidget())
        line(QStringLiteral("focus"), nameOf(focus->window()),
             nameOf(focus) + u'\t' + textsOf(focus).value(0).section(u'\n', 0, 0));
    return out;
}

std::unique_ptr<VisibleTextsFile> VisibleTextsFile::fromEnvironment(QApplication &app)
{
    const QString path = qEnvironmentVariable("QUILLMERE_VISIBLE_TEXTS");
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<VisibleTextsFile>(app, path);
}

VisibleTextsFile::VisibleTextsFile(QApplication &app, const QString &path) : m_path(path)
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(100);
    connect(&m_soon, &QTimer::timeout, this, [this] { write(); });
    app.installEventFilter(this);
}

bool VisibleTextsFile::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Paint:
    case QEvent::FocusIn:
    case QEvent::WindowTitleChange:
        // A running timer is not started again, otherwise steady painting, as during a drawing,
        // would put the write off without end.
        if (!m_soon.isActive())
            m_soon.start();
        break;
    default:
        break;
    }
    // The filter only watches: false lets the event go on to its receiver.
    return false;
}

void VisibleTextsFile::write()
{
    const QString texts = visibleTexts();
    if (texts == m_written)
        return;
    // The new content takes the file's place only at commit, so a reader never finds half a
    // listing. m_written changes only after that succeeds, so a failed write is tried again after
    // the next watched event.
    QSaveFile out(m_path);
    if (out.open(QIODevice::WriteOnly) && out.write(texts.toUtf8()) >= 0 && out.commit())
        m_written = texts;
}
