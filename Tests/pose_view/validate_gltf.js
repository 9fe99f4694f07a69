// Runs the Khronos glTF validator (npm package gltf-validator) on one .gltf or .glb file and prints
// its report's counts and messages as JSON. Exit status: 0 neither errors nor warnings, 1 errors or
// warnings, 2 could not run.
//   NODE_PATH=<folder>/node_modules node validate_gltf.js <file>
const fs = require('fs');
const path = require('path');

let validator;
try {
	validator = require('gltf-validator');
} catch (error) {
	console.error('The gltf-validator package is not installed (npm install gltf-validator).');
	process.exit(2);
}

const file = process.argv[2];
const readResource = (uri) => new Promise((resolve, reject) => {
	fs.readFile(path.join(path.dirname(file), decodeURIComponent(uri)), (error, data) => (error ? reject(String(error)) : resolve(new Uint8Array(data))));
});

validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {uri: path.basename(file), externalResourceFunction: readResource}).then(
	(report) => {
		const issues = report.issues;
		console.log(JSON.stringify({numErrors: issues.numErrors, numWarnings: issues.numWarnings, numInfos: issues.numInfos, messages: issues.messages}, null, 1));
		process.exit(issues.numErrors > 0 || issues.numWarnings > 0 ? 1 : 0);
	},
	(error) => {
		console.error('The validator could not read ' + file + ': ' + String(error));
		process.exit(2);
	});
