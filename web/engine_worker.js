// The worker's start, before the engine's own script: one run of lavra-exato a worker. The page
// posts {args, files, outputs}; the worker writes the files into the engine's memory, runs
// lavra-exato's main with the arguments and posts back what it printed, its status and the
// output files it wrote. Each progress line on standard error is posted as it is printed, so
// that a Stop, which ends the worker, still has the last one.
var lavraRun = null;
var lavraReady = false;
var Module = {
  noInitialRun: true,
  stdoutLines: [],
  stderrLines: [],
  print: function (line) {
    Module.stdoutLines.push(line);
  },
  printErr: function (line) {
    Module.stderrLines.push(line);
    postMessage({ kind: 'stderr', line: line });
  },
  onRuntimeInitialized: function () {
    lavraReady = true;
    lavraStart();
  },
};

function lavraStart() {
  if (!lavraReady || lavraRun === null) {
    return;
  }
  var run = lavraRun;
  var fs = Module.FS;
  fs.mkdir('/tabelas');
  fs.chdir('/tabelas');
  for (var name in run.files) {
    fs.writeFile(name, run.files[name]);
  }
  var status;
  try {
    status = Module.callMain(run.args);
  } catch (thrown) {
    // exit(), as every refusal of the tables ends, arrives as an exception with its status.
    status = thrown && typeof thrown.status === 'number' ? thrown.status : 1;
    if (!(thrown && typeof thrown.status === 'number')) {
      Module.stderrLines.push('lavra-exato: ' + String(thrown));
    }
  }
  var outputs = {};
  (run.outputs || []).forEach(function (name) {
    try {
      outputs[name] = fs.readFile(name, { encoding: 'utf8' });
    } catch (missing) {
      outputs[name] = null;
    }
  });
  postMessage({
    kind: 'done',
    status: status,
    stdout: Module.stdoutLines.join('\n'),
    stderr: Module.stderrLines.join('\n'),
    outputs: outputs,
  });
}

onmessage = function (event) {
  lavraRun = event.data;
  lavraStart();
};
