// The Python module's native part (kavri._kavri): `kavri index` as calls, the search run without the GIL.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "api/index_call.h"
#include "export/cif_export.h"
#include "input/input_file.h"

namespace py = pybind11;

namespace {

// Creates Python objects, so the caller must hold the GIL.
py::dict resultDict(const kavri::api::IndexCallResult& result) {
  py::dict d;
  d["json"] = result.json;
  d["svg"] = result.svg;
  d["console"] = result.console;
  // An empty directory becomes None; the cast to py::object gives both branches a common type.
  d["output_directory"] = result.outputDirectory.empty() ? py::object(py::none()) : py::str(result.outputDirectory);
  return d;
}

}  // namespace

// The name must match the extension module's file name, or Python's import finds no init function.
PYBIND11_MODULE(_kavri, m) {
  m.doc() = "kavri's native calls; use the kavri package, not this module.";
  // Both are ValueErrors: the data or the settings given are wrong.
  py::register_exception<kavri::input::InputError>(m, "InputError", PyExc_ValueError);
  py::register_exception<kavri::api::UsageError>(m, "UsageError", PyExc_ValueError);

  m.def(
      "index_file",
      [](const std::string& path, const std::vector<std::string>& options, std::optional<std::string> out) {
        kavri::api::IndexCallResult result;
        {
          // The arguments are already C++ values here, so the search needs no Python object.
          // Leaving the block takes the GIL back, also when an exception passes through, before
          // the dictionary is built or the error is translated.
          py::gil_scoped_release unlocked;
          result = kavri::api::indexFile(path, options, out);
        }
        return resultDict(result);
      },
      py::arg("path"), py::arg("options"), py::arg("out") = py::none());
  m.def(
      "index_lines",
      [](const std::string& name, const std::vector<std::string>& lines, const std::vector<std::string>& options,
         std::optional<std::string> out) {
        kavri::api::IndexCallResult result;
        {
          py::gil_scoped_release unlocked;
          // The result is declared outside the block so that it outlives the unlocked part.
          result = kavri::api::indexLines(name, lines, options, out);
        }
        return resultDict(result);
      },
      py::arg("name"), py::arg("lines"), py::arg("options"), py::arg("out") = py::none());
  m.def(
      "read_file",
      [](const std::string& path, const std::vector<std::string>& options) {
        // No inner block is needed: pybind11 converts the returned value after the lambda has
        // ended and the GIL is held again.
        py::gil_scoped_release unlocked;
        return kavri::api::readFileAsJson(path, options);
      },
      py::arg("path"), py::arg("options"));
  // Bound directly, so this call keeps the GIL throughout.
  m.def("cif_of_candidate", &kavri::exporting::cifOfCandidate, py::arg("result_json"), py::arg("rank"));
}
