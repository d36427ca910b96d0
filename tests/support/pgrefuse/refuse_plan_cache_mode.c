/*
 * A server library for the tests: loaded into a session (session_preload_libraries), it makes that
 * session refuse every statement on the setting plan_cache_mode with the error a server that does not
 * know the setting gives (PostgreSQL before 12): "unrecognized configuration parameter", SQLSTATE
 * 42704. So the tests meet a real server that takes no fixed plans, though only PostgreSQL 15 can be
 * installed here.
 */
#include "postgres.h"

#include "fmgr.h"
#include "nodes/parsenodes.h"
#include "tcop/utility.h"

PG_MODULE_MAGIC;

void _PG_init(void);

static ProcessUtility_hook_type previous_hook = NULL;

static bool
names_plan_cache_mode(Node *statement)
{
	if (IsA(statement, VariableSetStmt))
	{
		const char *name = ((VariableSetStmt *) statement)->name;

		return name && pg_strcasecmp(name, "plan_cache_mode") == 0;
	}
	if (IsA(statement, VariableShowStmt))
	{
		const char *name = ((VariableShowStmt *) statement)->name;

		return name && pg_strcasecmp(name, "plan_cache_mode") == 0;
	}
	return false;
}

static void
refuse_plan_cache_mode(PlannedStmt *pstmt, const char *queryString, bool readOnlyTree,
					   ProcessUtilityContext context, ParamListInfo params,
					   QueryEnvironment *queryEnv, DestReceiver *dest, QueryCompletion *qc)
{
	if (names_plan_cache_mode(pstmt->utilityStmt))
		ereport(ERROR,
				(errcode(ERRCODE_UNDEFINED_OBJECT),
				 errmsg("unrecognized configuration parameter \"%s\"", "plan_cache_mode")));
	if (previous_hook)
		previous_hook(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
	else
		standard_ProcessUtility(pstmt, queryString, readOnlyTree, context, params, queryEnv, dest, qc);
}

void
_PG_init(void)
{
	previous_hook = ProcessUtility_hook;
	ProcessUtility_hook = refuse_plan_cache_mode;
}
