// The tool's commands. Each takes the arguments after its name and returns
// the exit code: 0 done, 1 failed, 2 a usage error.
#pragma once

namespace quorl::cli {

int RunDemo(int argc, char** argv);
int RunRender(int argc, char** argv);
int RunInfo(int argc, char** argv);
int RunExport(int argc, char** argv);
int RunEdit(int argc, char** argv);

}  // namespace quorl::cli
