/*
 * Two SubFileEditor objects, one per parameter sub-file, are registered with the document's share
 * bank by the constructor and unregistered by the destructor. Each editor routes reset, load and
 * save to the SystemParameters that the stored function returns at call time, and its flag picks
 * the customer or system path. The byte order passed in is set on the parameters before any read
 * or write.
 */
#include "param_sub_files.h"
#include "../shell/outside_file.h"

#include "shell/document.h"
#include "shell/prompter.h"
#include "system_parameters.h"

#include <QFile>

namespace vantor {

ParamSubFiles::ParamSubFiles(Document &document, std::function<SystemParameters &()> params)
    : document_(document), sysPara_(params, false), cusPara_(params, true) {
    document_.shareBank().setEditor(SubFile::SysPara, &sysPara_);
    document_.shareBank().setEditor(SubFile::CusPara, &cusPara_);
}

ParamSubFiles::~ParamSubFiles() {
    document_.shareBank().setEditor(SubFile::SysPara, nullptr);
    document_.shareBank().setEditor(SubFile::CusPara, nullptr);
}

void ParamSubFiles::Editor::reset() {
    // Nothing to report: no sub-file is read.
    ScriptedPrompter quiet;
    SystemParameters &p = params_();
    if (customer_)
        p.loadCusPara(std::nullopt, quiet);
    else
        p.loadSysPara(std::nullopt, quiet);
}

bool ParamSubFiles::Editor::load(const QString &path, bool bigEndian, Prompter &prompter) {
    SystemParameters &p = params_();
    p.setBigEndian(bigEndian);
    std::optional<QByteArray> bytes;
    // An empty path loads nothing and resets the values, as reset() does. An unreadable path
    // returns false, and only the byte order has been changed by then.
    if (!path.isEmpty()) {
        bytes = readOutsideFile(path, kMaxOutsideSubFile);
        if (!bytes)
            return false;
    }
    if (customer_)
        p.loadCusPara(bytes, prompter);
    else
        p.loadSysPara(bytes, prompter);
    return true;
}

int64_t ParamSubFiles::Editor::save(const QString &path, int, bool bigEndian, Prompter &prompter) {
    SystemParameters &p = params_();
    p.setBigEndian(bigEndian);
    const auto written =
        customer_ ? p.saveCusParaToFile(path, prompter) : p.saveSysParaToFile(path, prompter);
    // A failed write becomes -1 for the share bank. A system sub-file with the mark cleared writes
    // nothing and gives 0.
    return written ? *written : -1;
}

void ParamSubFiles::Editor::saved() {
    params_().keepWritten();
}

} // namespace vantor
