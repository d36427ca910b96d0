#pragma once

// The inpatient medical resume's shared steps, for the two forms the hospital has printed it on: the
// newer one the medical-records office prints (frmCetakEmrResumeMedisNew) and the older one among the
// service reports' documents that no request reaches (frmCetakEmrResumeMedis).

#include "printing/documents.h"

#include <span>

namespace tallyhost::printing::inpatientresume {

// The header query (arguments nocm, Norec): the enabled inpatient resume of the patient, at most one row.
doc::Query inpatientResumeHeader();
// A text object of a named section of a resume's report, set from a header column ("" for a null).
struct ResumeText {
    const char *section;
    const char *object;
    const char *column;
};
enum class ResumeTicks { WithoutPathology, WithPathology };
// The texts, the ticks of the examinations, the discharge condition and the follow-up, and the
// signature: the doctor in charge, or the resume's author when the stay has none; a signer with a
// signature picture signs with it and the licence number, no signer or no picture leaves it unsigned.
void fillResume(doc::PrintCall &call, std::span<const ResumeText> texts, ResumeTicks ticks);

} // namespace tallyhost::printing::inpatientresume
