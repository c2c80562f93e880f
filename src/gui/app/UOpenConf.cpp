/*
 * Lists the saved projects, keeps the name the user picks, and brings projects in from archives or
 * writes them out to one. FormShow() reads the project folder into SL and fills ListBox1 in the
 * same order, so a list row is also an index into SL. The pick is held in m_name_conf, which
 * Name_Conf() hands to the caller once the dialog is accepted; opening that project is left to the
 * caller. Controls exist only after build(), so methods that may run earlier test built() or call
 * ensure_built().
 */
#include "gui/app/UOpenConf.h"

#include "core/archive/project_archive.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace trelmar {

namespace {

std::filesystem::path choose_archive(QWidget* parent, std::string_view filter)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenArchive"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QDir::homePath());
    dialog.setNameFilters(qt_name_filters(filter));
    // constFirst() needs a non-empty list, so an accepted dialog without a file is treated like a
    // cancelled one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
}

// Cancelling and accepting an empty text both return an empty string, which Import_Project() takes
// as the end of the import. The parent must not be null, as its title is read.
std::string ask_project_name(QWidget* parent, const std::string& question, const std::string& name)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImportAs"));
    dialog.setWindowTitle(parent->windowTitle());
    dialog.setLabelText(qs(question));
    dialog.setTextValue(qs(name));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue().toStdString();
}

} // namespace

TFOpenConf::TFOpenConf(Services& services, QWidget* parent)
    : TFForm(services, parent)
{
    setObjectName(QStringLiteral("FOpenConf"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Wide enough for Import and Export beside OK and Cancel.
    setMinimumSize(500, 200);
    resize(500, 351);
    // The defaults are assigned here and not in the class, because both functions are local to
    // this source file.
    open_dialog = choose_archive;
    ask_name = ask_project_name;
    Set_Lang();
}

void TFOpenConf::build()
{
    L_SW_Desc = make_title_panel(69);
    Label1 = make_label(this, "Label1", 16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Only the sizes of these four rectangles last: place_controls() below moves each button to
    // its row along the bottom edge.
    Btn_OK = make_button(this, "Btn_OK", QRect(123, 0, 110, 28), ":/icons/ok.png");
    Btn_Cancel = make_button(this, "Btn_Cancel", QRect(241, 0, 110, 28), ":/icons/cancel.png");
    Btn_Import = make_button(this, "Btn_Import", QRect(16, 0, 110, 28), ":/icons/open.png");
    Btn_Export = make_button(this, "Btn_Export", QRect(134, 0, 110, 28), ":/icons/new.png");
    Btn_OK->setDefault(true);
    setTabOrder(ListBox1, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Import);
    setTabOrder(Btn_Import, Btn_Export);
    connect(Btn_Import, &QPushButton::clicked, this, &TFOpenConf::Import_Project);
    connect(Btn_Export, &QPushButton::clicked, this, &TFOpenConf::Export_Project);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    place_controls();
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(qtext(200));
    // Before the first showing there are no controls: build() copies their texts then.
    if (!built())
        return;
    L_SW_Desc->setText(qtext(201));
    // No layout manages the labels, so each must be resized after its text changes or a longer
    // translation would be cut off.
    L_SW_Desc->adjustSize();
    Label1->setText(qtext(202));
    Label1->adjustSize();
    Btn_OK->setText(qtext(203));
    Btn_Cancel->setText(qtext(204));
    ListBox1->setToolTip(qtext(205));
    Btn_OK->setToolTip(qtext(206));
    Btn_Cancel->setToolTip(qtext(207));
    Btn_Import->setText(qtext(kTextImportButton));
    Btn_Export->setText(qtext(kTextExportButton));
}

void TFOpenConf::place_controls()
{
    // The list follows all four sides; the buttons stay at the bottom right.
    ListBox1->setGeometry(16, 94, width() - 42, height() - 94 - 40 - 8);
    // At the minimum width of 500, OK starts at 246 and Export ends at 134 + 110 = 244, so a
    // smaller minimum would make them overlap. Cancel ends at 364 + 110 = 474, level with the
    // list's right edge at 16 + 458.
    Btn_Cancel->move(width() - 136, height() - 34);
    Btn_OK->move(width() - 254, height() - 34);
    Btn_Import->move(16, height() - 34);
    Btn_Export->move(134, height() - 34);
}

void TFOpenConf::resizeEvent(QResizeEvent* event)
{
    // A resize can arrive before build() has made the controls that place_controls() moves.
    if (built())
        place_controls();
    TFForm::resizeEvent(event);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    // Has to come first: it creates ListBox1 if this is the first showing, and it rereads the
    // folder each time.
    FormShow();
    ListBox1->setFocus();
    centre_on_screen();
    TFForm::showEvent(event);
}

void TFOpenConf::FormShow()
{
    ensure_built();
    SL = Load_Existing_Configuration(m_services.app.ws.Projects_Dir, ProjectOrder::natural);
    // Without the block, clearing and refilling the list could run ListBox1Click() and change
    // m_name_conf halfway.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    for (const auto& name : SL)
        ListBox1->addItem(qs(name));
    ListBox1->blockSignals(false);
    // The open project is preselected. If it is not in the list, row 0 is taken, and only an empty
    // list leaves pos negative.
    int pos = Search_Open_Conf(SL, m_services.app.ws.current_project_name(), m_services.app.ws.normalizer);
    if (pos < 0 && !SL.empty())
        pos = 0;
    if (pos >= 0) {
        ListBox1->setCurrentRow(pos);
        m_name_conf = SL[static_cast<size_t>(pos)];
    } else {
        // A name kept from an earlier opening would reopen a folder that is gone.
        m_name_conf.clear();
    }
}

void TFOpenConf::ListBox1Click()
{
    // A cleared selection is ignored, so the last chosen name stays in m_name_conf.
    const auto* item = ListBox1->currentItem();
    if (item && item->isSelected())
        m_name_conf = item->text().toStdString();
}

void TFOpenConf::Import_Project()
{
    ensure_built();
    const auto archive = open_dialog(this, text(kTextArchiveFilter));
    if (archive.empty())
        return;
    std::string name = archived_project_name(archive, m_services.zip);
    // An archive that yields no project name is suggested by its file name: plant.zip gives
    // "plant".
    if (name.empty())
        name = archive.stem().string();
    name = ask_name(this, text(kTextImportAs), name);
    if (name.empty())
        return;
    const auto result = import_project(m_services.app.ws, archive, name, m_services.app.lang, m_services.zip);
    // A failed import leaves the list and the earlier choice as they were.
    if (!result.ok) {
        m_services.prompt.error(result.message);
        return;
    }
    m_services.prompt.info(result.message);
    // The new project is the one chosen: OK opens it.
    FormShow();
    // FormShow() has just selected the open project again, so the imported one is looked up
    // afterwards, by the name import_project() reports and not by the text typed.
    const int pos = Search_Open_Conf(SL, result.project, m_services.app.ws.normalizer);
    if (pos >= 0) {
        ListBox1->setCurrentRow(pos);
        m_name_conf = SL[static_cast<size_t>(pos)];
    }
}

void TFOpenConf::Export_Project()
{
    ensure_built();
    if (m_name_conf.empty()) {
        m_services.prompt.error(text(18));
        return;
    }
    auto archive = save_dialog(this, QDir::homePath().toStdString(), text(kTextArchiveFilter), QString());
    if (archive.empty())
        return;
    // The suffix is added before the test for an existing file, so the question concerns the file
    // really written: "plant" becomes "plant.zip", while a name with another extension is kept.
    if (archive.extension().empty())
        archive += ".zip";
    std::error_code ec;
    // symlink_status() does not follow links, so a link whose target is gone still counts as
    // existing and the user is asked.
    if (std::filesystem::exists(std::filesystem::symlink_status(archive, ec))
        && !m_services.prompt.ask(fill_in(text(kTextArchiveReplace), {archive.string()})))
        return;
    const auto result = export_project(m_services.app.ws, m_name_conf, archive, m_services.wall_clock.utc_now(),
        m_services.app.lang, m_services.zip);
    if (result.ok)
        m_services.prompt.info(result.message);
    else
        m_services.prompt.error(result.message);
}

} // namespace trelmar
