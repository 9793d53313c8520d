#include "platform/services.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// A dialog over the full-screen main window is its transient child (so the
// desktop stacks it above that window) and, once shown, is raised and asks
// for the keyboard: some compositors give it neither on their own.
int execInFront(QDialog &dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

} // namespace

void QtDialogs::msgBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillmere"), text, QMessageBox::Ok, parent);
    execInFront(box);
}

bool QtDialogs::ask(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillmere"), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return execInFront(box) == QMessageBox::Yes;
}

QString qtFilter(const QString &filter)
{
    // Pairs of "description|pattern"; Qt wants only the descriptions, each with its pattern inside.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int k = 0; k + 1 < parts.size(); k += 2)
        out << parts[k];
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

static QString startPath(const FileDialogRequest &r)
{
    return r.fileName.isEmpty() ? r.initDir : r.initDir + QLatin1Char('/') + r.fileName;
}

// Runs a file dialog. Qt's own dialog (not the desktop's) is used when no
// desktop dialog is offered; its detail columns are then widened to their
// contents, so a size reads "11.2 KiB" rather than "11....KiB".
static QString runFileDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, startPath(request), qtFilter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The program reports a taken name itself, so the dialog does not ask.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    auto widen = [&dialog] {
        for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
            view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            view->header()->setStretchLastSection(false);
            view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    };
    widen();
    if (execInFront(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::showOpen(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtDialogs::showSave(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

void EventLoopEnder::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (beforeLeaving)
        beforeLeaving();
    QCoreApplication::exit(0);
}
